#pragma once
// Planning domains written as data: the tests build them into goals and
// actions, the benchmark also into flat arrays. Every action is named, so a
// plan reads as a list of names; an action may be set to refuse to start.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/planner/Action.h"
#include "game/ai/planner/ActionQueue.h"
#include "game/ai/planner/Goal.h"
#include "game/ai/planner/HelpStrings.h"
#include "game/ai/planner/WorldState.h"

namespace Emberwild::AI::PlannerTest {

struct Fact {
    std::string key;
    StateValue value;
};

struct ActionDef {
    std::string name;
    std::vector<Fact> preconditions;
    std::vector<Fact> effects;
};

struct GoalDef {
    std::string name;
    float priority;
    std::vector<Fact> wanted;
};

struct Domain {
    std::vector<GoalDef> goals;
    std::vector<ActionDef> actions;
};

class NamedAction : public Action {
public:
    std::string name;
    bool refuses = false;
    int canActivateCalls = 0;

    bool CanActivate(WorldState& /*brain*/) override {
        ++canActivateCalls;
        return !refuses;
    }
    std::unique_ptr<Action> Clone() const override { return std::make_unique<NamedAction>(*this); }
};

class NamedGoal : public Goal {
public:
    std::string name;
    std::unique_ptr<Goal> Clone() const override { return std::make_unique<NamedGoal>(*this); }
};

class TestBrain : public WorldState {
public:
    StateData beliefs;
    StateData& State() override { return beliefs; }
    std::string ObjectName() const override { return "Cannibal (3)"; }
};

// The goals and actions of a domain, owned, with the lists the planner takes.
struct BuiltDomain {
    std::vector<std::unique_ptr<NamedGoal>> ownedGoals;
    std::vector<std::unique_ptr<NamedAction>> ownedActions;
    std::vector<Goal*> goals;
    std::vector<Action*> actions;

    NamedAction& Find(const std::string& name) {
        for (auto& action : ownedActions)
            if (action->name == name) return *action;
        throw std::runtime_error("no action " + name);
    }
};

inline void Fill(StateData& state, const std::vector<Fact>& facts) {
    for (const Fact& fact : facts) state.Add(fact.key, fact.value);
}

inline BuiltDomain Build(const Domain& domain, const std::vector<std::string>& refusing = {}) {
    BuiltDomain built;
    for (const GoalDef& def : domain.goals) {
        auto goal = std::make_unique<NamedGoal>();
        goal->name = def.name;
        goal->m_Priority = def.priority;
        Fill(goal->m_GoalState, def.wanted);
        built.goals.push_back(goal.get());
        built.ownedGoals.push_back(std::move(goal));
    }
    for (const ActionDef& def : domain.actions) {
        auto action = std::make_unique<NamedAction>();
        action->name = def.name;
        Fill(action->m_Preconditions, def.preconditions);
        Fill(action->m_Effects, def.effects);
        built.actions.push_back(action.get());
        built.ownedActions.push_back(std::move(action));
    }
    for (const std::string& name : refusing) built.Find(name).refuses = true;
    return built;
}

inline std::vector<std::string> Names(const ActionQueue& plan) {
    std::vector<std::string> names;
    for (const Action* action : plan) names.push_back(static_cast<const NamedAction*>(action)->name);
    return names;
}

inline std::string NameOf(const Goal* goal) { return goal ? static_cast<const NamedGoal*>(goal)->name : "none"; }

// Seven actions of a soldier, all other values true; the goal is the enemy
// dead. Gives approach, detonate_bomb, load, scout, aim, shoot after 26
// examinations.
inline Domain DemoDomain() {
    return {.goals = {{"kill_enemy", 1.0f, {{"enemy_alive", false}}}},
            .actions = {
                {"scout", {{"armed_with_gun", true}}, {{"enemy_visible", true}}},
                {"approach", {{"enemy_visible", true}}, {{"near_enemy", true}}},
                {"aim", {{"enemy_visible", true}, {"weapon_loaded", true}}, {{"enemy_lined_up", true}}},
                {"shoot", {{"enemy_lined_up", true}}, {{"enemy_alive", false}}},
                {"load", {{"armed_with_gun", true}}, {{"weapon_loaded", true}}},
                {"detonate_bomb",
                 {{"armed_with_bomb", true}, {"near_enemy", true}},
                 {{"alive", false}, {"enemy_alive", false}}},
                {"flee", {{"enemy_visible", true}}, {{"near_enemy", false}}},
            }};
}

// A chain of eight steps k0 -> k1 -> ... -> k8 behind 24 decoys that each
// undo one link; the decoys come first and the chain is listed backwards.
// Gives C1..C8 after 224 examinations.
inline Domain ChainDomain() {
    Domain domain{.goals = {{"reach_k8", 1.0f, {{"k8", true}}}}, .actions = {}};
    const auto key = [](int i) { return "k" + std::to_string(i); };
    for (int j = 1; j <= 24; ++j)
        domain.actions.push_back({"D" + std::to_string(j), {{key(0), true}}, {{key(j % 8 + 1), false}}});
    for (int i = 8; i >= 1; --i)
        domain.actions.push_back({"C" + std::to_string(i), {{key(i - 1), true}}, {{key(i), true}}});
    return domain;
}

// The goals and actions creatures plan with, in an authored order.
inline Domain CreatureDomain() {
    using S = HelpStrings::AI;
    const std::string dead(S::IS_PLAYER_DEAD), sight(S::IS_PLAYER_IN_SIGHT), attack(S::CAN_ATTACK_PLAYER),
        food(S::NEXT_TO_FOOD), hungry(S::IS_HUNGRY);
    return {.goals = {{"KillPlayer", 10.0f, {{dead, true}}},
                      {"AvoidPlayer", 6.0f, {{sight, false}}},
                      {"SatisfyHunger", 8.0f, {{hungry, false}}}},
            .actions = {
                {"Attack", {{attack, true}}, {{dead, true}}},
                {"Chase", {{sight, true}}, {{attack, true}}},
                {"Eat", {{food, true}}, {{hungry, false}}},
                {"FindFood", {{hungry, true}}, {{food, true}}},
                {"Flee", {{sight, true}}, {{sight, false}}},
                {"Patrol", {}, {}},
            }};
}

} // namespace Emberwild::AI::PlannerTest
