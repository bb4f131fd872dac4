#include "apps/emberwild/DemoScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/util/Noise.h"

using namespace Engine;

namespace Emberwild {
namespace {

// A campfire whose light flickers with gradient noise and that reports the
// game clock every few seconds.
class Campfire : public Component {
public:
    float intensity = 1.0f;

    void Start() override { StartRoutine(Report()); }
    void Update() override { intensity = 0.6f + 0.4f * Noise::Perlin(Time::time() * 3.0f, 0.5f); }

private:
    Routine Report() {
        while (true) {
            co_await WaitForSeconds{5.0f};
            Log::Info("[Demo] - campfire burning at " + std::to_string(intensity) + " after " +
                      std::to_string(static_cast<int>(Time::time())) + " s, frame " +
                      std::to_string(Time::frameCount()));
        }
    }
};

class Spinner : public Component {
public:
    float degreesPerSecond = 45.0f;
    void Update() override { transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f}); }
};

} // namespace

void RegisterDemoScene(int buildIndex) {
    SceneManager::RegisterScene(buildIndex, [] {
        GameObject* fire = GameObject::Create("Campfire");
        fire->AddComponent<Campfire>();
        GameObject* marker = GameObject::Create("Marker");
        marker->transform().SetPosition({2.0f, 0.0f, 0.0f});
        marker->AddComponent<Spinner>();
    });
}

} // namespace Emberwild
