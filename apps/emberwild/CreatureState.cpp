/*
 * Adds what the creatures' AI is thinking to the state-file JSON. AddCreatureMind extends one
 * creature's entry, first with facts that hold for any entity and then, if it has a brain with
 * settings, with its goal, action, movement, hunger and detected targets. AddCreatureWorldState
 * lists the spawn groups for the whole world. Both only read the game objects and write into JSON
 * the caller passes in.
 */
#include "apps/emberwild/CreatureState.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/ai/brain/AIBrain.h"
#include "game/ai/brain/KindNames.h"
#include "game/ai/spawning/AIGroup.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/multiplayer/NetworkObject.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json Vec(Engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// A null C string must not reach the json string constructor, so a missing name becomes JSON null.
json Name(const char* kind) { return kind ? json(kind) : json(nullptr); }

const char* MovementName(AI::AIMovementState state) {
    switch (state) {
    case AI::AIMovementState::Idle: return "Idle";
    case AI::AIMovementState::Walking: return "Walking";
    case AI::AIMovementState::Running: return "Running";
    }
    // Any value outside the three states is reported as Idle.
    return "Idle";
}

// The three keys are present even without an animator, as false. HasParameter is tested before
// GetBool, so a controller lacking one of them is not asked for its value.
json AnimatorBools(const Engine::Animator* animator) {
    json bools = json::object();
    for (const char* name : {"Walk", "Run", "Eat"})
        bools[name] = animator && animator->HasParameter(name) && animator->GetBool(name);
    return bools;
}

json Targets(const std::vector<Engine::Ref<Engine::GameObject>>& list) {
    json names = json::array();
    for (const auto& target : list)
        if (target) names.push_back(target->name());
    return names;
}

} // namespace

void AddCreatureMind(json& creature, const EntityEventHandler& hub) {
    const Engine::Transform& t = hub.transform();
    // The path is built from the object's current name: an object named "Wolf" gives
    // "Animals/Wolf".
    creature["template"] = "Animals/" + hub.gameObject().name();
    creature["yaw"] = t.eulerAngles().y;
    const auto* identity = hub.GetComponent<NetworkObject>();
    // A creature without a NetworkObject has no other owner and counts as ours.
    creature["mine"] = !identity || identity->HasAuthority();
    creature["group"] = t.parent() ? json(t.parent()->gameObject().name()) : json(nullptr);
    creature["animator"] = AnimatorBools(hub.GetComponentInChildren<Engine::Animator>(true));
    auto* brain = hub.GetComponent<AI::AIBrain>();
    AI::AISettings* settings = brain ? brain->Settings() : nullptr;
    // Without a brain or its settings the entry ends here, so readers must accept that "goal" and
    // the keys after it are absent.
    if (!brain || !settings) return;
    creature["goal"] = Name(AI::KindName(brain->CurrentGoal()));
    creature["action"] = Name(AI::KindName(brain->CurrentAction()));
    creature["movement"] = MovementName(settings->Movement().MovementState());
    creature["hungry"] = settings->Vitals().IsHungry();
    creature["last_fed"] = settings->Vitals().LastTimeFed();
    creature["targets"] = Targets(settings->Detection().StillInRangeTargets());
    creature["visible"] = Targets(settings->Detection().VisibleTargets());
}

void AddCreatureWorldState(json& world) {
    // world.gunshot is written once, with its shooter, by the world state.
    json groups = json::array();
    for (const AI::AIGroup* group : Engine::GameObject::FindObjectsOfType<AI::AIGroup>()) {
        // A mode that is neither AtNight nor AtDaytime is written as "AllDay".
        const char* mode = group->m_SpawnMode == AI::SpawnMode::AtNight     ? "AtNight"
                           : group->m_SpawnMode == AI::SpawnMode::AtDaytime ? "AtDaytime"
                                                                            : "AllDay";
        groups.push_back({{"name", group->gameObject().name()},
                          {"position", Vec(group->transform().position())},
                          {"mode", mode},
                          {"alive", group->AgentsCount()},
                          {"max", group->m_MaxCount},
                          {"next_spawn", group->NextSpawnTime()}});
    }
    // With no groups the key is left out, not written as an empty array.
    if (!groups.empty()) world["spawn_groups"] = groups;
}

} // namespace Emberwild::Driver
