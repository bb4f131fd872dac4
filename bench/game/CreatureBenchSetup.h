#pragma once
// The creature crowd of the creature benchmarks, for any benchmark that
// wants the master's creatures in its frame: after EnterMapAlone, call
// StandAtSpawn and SpawnCreatureCrowd, step the loop a while (the bake, the first plans), then
// read CountCreatureWork before and after the measured frames (each after a
// PlayerHops::Frame) and ReportCreatureWork the difference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Templates.h"
#include "content/map/ForestLayout.h"
#include "engine/terrain/Terrain.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/brain/AIBrain.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/vitals/HitBox.h"

namespace Emberwild::Bench {

// Keeps the chasers chasing: every `period` frames the local player stands
// `distance` metres away from where it stood (on the ground), back and
// forth, so those that caught it must run after it again. Call Frame once
// before each frame, in the baseline too.
class PlayerHops {
public:
    explicit PlayerHops(float distance = 10.0f, int period = 90) : distance_(distance), period_(period) {}

    void Frame() {
        if (++frame_ % period_ != 0) return;
        PlayerEventHandler* player = GameController::LocalPlayer.Get();
        const Engine::Terrain* terrain = Engine::Terrain::activeTerrain();
        if (!player || !terrain) return;
        Engine::Vector3 to =
            player->transform().position() + Engine::Vector3{(frame_ / period_) % 2 ? distance_ : -distance_, 0, 0};
        to.y = terrain->SampleHeight(to) + terrain->GetPosition().y;
        player->transform().SetPosition(to);
    }

private:
    float distance_;
    int period_;
    int frame_ = 0;
};

// The local player on the ground at the forest's second spawn point: the
// map road starts it where the last run's save left it, which would make
// every run a different place.
inline void StandAtSpawn() {
    PlayerEventHandler* player = GameController::LocalPlayer.Get();
    const Engine::Terrain* terrain = Engine::Terrain::activeTerrain();
    if (!player || !terrain) return;
    Engine::Vector3 at = Content::ForestLayout::kSpawnPoints[1];
    at.y = terrain->SampleHeight(at) + terrain->GetPosition().y;
    player->transform().SetPosition(at);
}

// `count` cannibals around the local player: every other one 12 m off and
// facing it (a chaser, within sight), the rest 45 to 61 m off facing away
// (patrolling out of sight). The player takes no damage, so the chasers keep
// chasing. Their brains, or none without a local player.
inline std::vector<AI::AIBrain*> SpawnCreatureCrowd(int count) {
    std::vector<AI::AIBrain*> brains;
    PlayerEventHandler* player = GameController::LocalPlayer.Get();
    if (!player) return brains;
    player->ChangeHealth.SetTryer(BindTo<bool(HealthEventData&)>(player, 1, [](HealthEventData&) { return false; }));
    const Engine::Vector3 at = player->transform().position();
    for (int i = 0; i < count; ++i) {
        const bool chaser = i % 2 == 0;
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float distance = chaser ? 12.0f : 45.0f + static_cast<float>(i % 5) * 4.0f;
        const Engine::Vector3 place = at + Engine::Vector3{std::cos(angle) * distance, 0, std::sin(angle) * distance};
        const float yaw = std::atan2(at.x - place.x, at.z - place.z) * 57.29578f + (chaser ? 0.0f : 180.0f);
        Engine::GameObject* creature =
            Engine::Templates::Instantiate("Animals/Cannibal", place, Engine::Quaternion::Euler(0, yaw, 0));
        if (creature) brains.push_back(creature->GetComponent<AI::AIBrain>());
    }
    return brains;
}

// Takes every hit-box body and collider of the crowd out of the physics
// world (nothing can hit them any more), so that a run beside the same crowd
// with them shows what the posed bones cost. The number of hit boxes parked.
inline int ParkHitBoxes(const std::vector<AI::AIBrain*>& brains) {
    int parked = 0;
    for (AI::AIBrain* brain : brains) {
        if (!brain) continue;
        for (HitBox* hitBox : brain->gameObject().GetComponentsInChildren<HitBox>(true)) {
            if (Engine::Rigidbody* body = hitBox->Rigidbody.Get()) body->SetEnabled(false);
            if (Engine::Collider* collider = hitBox->Collider.Get()) collider->SetEnabled(false);
            ++parked;
        }
    }
    return parked;
}

// What the crowd has done so far: sight searches, plans and path searches.
struct CreatureWork {
    long long searches = 0, plans = 0, paths = 0;
};

inline CreatureWork CountCreatureWork(const std::vector<AI::AIBrain*>& brains) {
    CreatureWork work;
    for (const AI::AIBrain* brain : brains) {
        if (!brain || !brain->Settings()) continue;
        work.searches += brain->Settings()->Detection().Searches();
        work.plans += brain->Plans();
        if (const Engine::NavMeshAgent* agent = brain->Settings()->Movement().Agent())
            work.paths += agent->pathSearches();
    }
    return work;
}

// The work between two counts as per-frame counters of `state`.
inline void ReportCreatureWork(benchmark::State& state, const CreatureWork& before, const CreatureWork& after) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["searches/frame"] = static_cast<double>(after.searches - before.searches) / frames;
    state.counters["plans/frame"] = static_cast<double>(after.plans - before.plans) / frames;
    state.counters["paths/frame"] = static_cast<double>(after.paths - before.paths) / frames;
}

} // namespace Emberwild::Bench
