// What the creatures cost the master, against the forest's walking frame
// with none, measured in the same process: 25, 50 and 100 cannibals, half
// of them chasing the player (within sight), half patrolling out of it.
// Counters per frame: sight searches, plans and path searches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/game/MapRoad.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/brain/AIBrain.h"
#include "game/core/ComponentDelegate.h"

namespace {

using namespace Engine;
using Emberwild::AI::AIBrain;

struct Crowd {
    HeadlessLoop loop;
    std::vector<AIBrain*> brains;
    bool ready = Emberwild::Bench::EnterMapAlone(loop);

    explicit Crowd(int count) {
        if (!ready) return;
        Emberwild::PlayerEventHandler* player = Emberwild::GameController::LocalPlayer.Get();
        // The player outlives the attacks, so the chasers keep chasing.
        player->ChangeHealth.SetTryer(Emberwild::BindTo<bool(Emberwild::HealthEventData&)>(
            player, 1, [](Emberwild::HealthEventData&) { return false; }));
        const Vector3 at = player->transform().position();
        for (int i = 0; i < count; ++i) {
            const bool chaser = i % 2 == 0;
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            const float distance = chaser ? 12.0f : 45.0f + static_cast<float>(i % 5) * 4.0f;
            const Vector3 place = at + Vector3{std::cos(angle) * distance, 0, std::sin(angle) * distance};
            const float yaw = std::atan2(at.x - place.x, at.z - place.z) * 57.29578f + (chaser ? 0.0f : 180.0f);
            GameObject* creature = Templates::Instantiate("Animals/Cannibal", place, Quaternion::Euler(0, yaw, 0));
            if (creature) brains.push_back(creature->GetComponent<AIBrain>());
        }
        loop.StepSeconds(2.0); // the bake, the first plans, the chasers under way
    }

    struct Totals {
        long long searches = 0, plans = 0, paths = 0;
    };
    Totals Count() const {
        Totals t;
        for (AIBrain* brain : brains) {
            if (!brain || !brain->Settings()) continue;
            t.searches += brain->Settings()->Detection().Searches();
            t.plans += brain->Plans();
            if (const NavMeshAgent* agent = brain->Settings()->Movement().Agent()) t.paths += agent->pathSearches();
        }
        return t;
    }
};

void BM_ForestFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    if (!crowd.ready) return state.SkipWithError("no player spawned");
    const Crowd::Totals before = crowd.Count();
    for (auto _ : state) crowd.loop.Step(1);
    const Crowd::Totals after = crowd.Count();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["searches/frame"] = static_cast<double>(after.searches - before.searches) / frames;
    state.counters["plans/frame"] = static_cast<double>(after.plans - before.plans) / frames;
    state.counters["paths/frame"] = static_cast<double>(after.paths - before.paths) / frames;
}
// Range 0 is the baseline: the same walk with no creature.
BENCHMARK(BM_ForestFrame)->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
