/*
 * A randomised scene is run twice from one seed and once from another, and every frame is folded
 * into a hash. Equal seeds must give equal hashes, so a random draw, frame step or object order
 * that varies between runs shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Time.h"
#include "engine/util/Random.h"

using namespace Engine;

namespace {

// Wanders, spawns and destroys at random: a scripted run that touches the
// frame order, fixed steps, routines and deferred destruction.
class Wanderer : public Component {
public:
    Vector3 velocity;
    void Start() override {
        velocity = Random::insideUnitSphere() * 3.0f;
        StartRoutine(Life());
    }
    void FixedUpdate() override { transform().Translate(velocity * Time::deltaTime(), Space::World); }
    void Update() override { transform().Rotate({0, 90.0f * Time::deltaTime(), 0}); }

private:
    Routine Life() {
        co_await WaitForSeconds{Random::Range(0.2f, 1.5f)};
        // The cap stops the population from growing without limit, as each copy starts its own
        // routine and may copy itself again.
        if (Random::Range(0, 3) > 0 && GameObject::FindObjectsOfType<Wanderer>().size() < 200) {
            GameObject::Instantiate(gameObject(), transform().position(), Random::rotation());
        }
        GameObject::Destroy(&gameObject(), Random::Range(0.0f, 0.5f));
    }
};

std::uint64_t RunAndHash(std::uint32_t seed) {
    // Seeding comes before any object exists, because the components draw random numbers from
    // Start onwards.
    Random::InitState(seed);
    HeadlessLoop loop;
    for (int i = 0; i < 20; ++i) GameObject::Create("w")->AddComponent<Wanderer>();
    std::uint64_t hash = 1469598103934665603ull;
    // Hashes the exact bits, so even the smallest rounding difference counts, and so does the
    // order of the values.
    auto mix = [&hash](float v) { hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull; };
    for (int frame = 0; frame < 240; ++frame) {
        // Uneven frame lengths vary how fixed steps fall into frames. The run lasts 80 x 0.021 +
        // 160 x 0.013 = 3.76 s, longer than the 2 s a Wanderer can live, so copies take over from
        // the first twenty.
        loop.Step(1, frame % 3 == 0 ? 0.021 : 0.013);
        for (Wanderer* w : GameObject::FindObjectsOfType<Wanderer>()) {
            Vector3 p = w->transform().position();
            mix(p.x), mix(p.y), mix(p.z), mix(w->transform().rotation().w);
        }
        mix(static_cast<float>(loop.world().objectCount()));
    }
    return hash;
}

} // namespace

TEST(Determinism, AScriptedRunReproducesFromItsSeed) {
    const std::uint64_t a = RunAndHash(42);
    EXPECT_EQ(RunAndHash(42), a);
    EXPECT_NE(RunAndHash(43), a);
}
