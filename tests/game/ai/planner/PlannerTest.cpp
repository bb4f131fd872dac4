/*
 * Pins down how the planner searches backwards from a goal. Goals are tried by priority; actions
 * whose effects meet a wanted value are taken out of a working list, each followed at once by the
 * producers of its own preconditions, and the plan is the reverse of that order of finding. The
 * first goal whose plan can start is selected. A table drives Planner, and PlanningJob where the
 * count of examinations matters; separate tests cover what the table leaves out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "game/ai/planner/Planner.h"
#include "game/ai/planner/PlanningJob.h"
#include "tests/game/ai/planner/PlannerDomains.h"

namespace Emberwild::AI::PlannerTest {
namespace {

using NameList = std::vector<std::string>;

struct PlanCase {
    const char* name;
    Domain domain;
    NameList refusing;      // actions whose CanActivate is false
    NameList plan;          // expected, in execution order
    const char* goal;       // expected goal, or "none"
    long long examinations; // expected total, or -1 when not the point
};

const std::vector<Fact> kDead = {{"Is Player Dead", true}};
const ActionDef kAttack = {"attack", {{"Can Attack Player", true}}, {{"Is Player Dead", true}}};
const ActionDef kChase = {"chase", {{"Player in sight", true}}, {{"Can Attack Player", true}}};

// An examination is one action held against one wanted state. In the first row attack is examined
// and taken for the goal, then chase for attack's precondition, and nothing is left to examine for
// chase's: 2.
std::vector<PlanCase> Cases() {
    // In the third row, kill costs 5: attack, then chase, then eat once at each of the three
    // depths. Its first action chase refuses, and attack and chase stay out of the list for hunt,
    // where eat is the sixth. Hunt is still selected although nothing left produces its other
    // wanted value.
    return {
        {"chase then attack", {{{"kill", 1, kDead}}, {kAttack, kChase}}, {}, {"chase", "attack"}, "kill", 2},
        {"a goal no action produces is skipped",
         {{{"eat", 9, {{"Is Hungry", false}}}, {"kill", 1, kDead}}, {kAttack, kChase}},
         {},
         {"chase", "attack"},
         "kill",
         -1},
        {"a refused first action leaves its chain out of the next goal",
         {{{"kill", 9, kDead}, {"hunt", 5, {{"Can Attack Player", true}, {"Is Hungry", false}}}},
          {kAttack, kChase, {"eat", {}, {{"Is Hungry", false}}}}},
         {"chase"},
         {"eat"},
         "hunt",
         6},
        {"two producers are both taken in list order, each with its chain",
         {{{"kill", 1, kDead}},
          {{"stab", {{"Can Attack Player", true}}, {{"Is Player Dead", true}}},
           {"shoot", {{"loaded", true}}, {{"Is Player Dead", true}}},
           kChase,
           {"load", {{"armed", true}}, {{"loaded", true}}}}},
         {},
         {"load", "shoot", "chase", "stab"},
         "kill",
         -1},
        {"a wanted false is met by false, and that chain's true by true",
         {{{"hide", 1, {{"Player in sight", false}}}},
          {{"reveal", {}, {{"Player in sight", true}}},
           {"flee", {{"Player in sight", true}}, {{"Player in sight", false}}}}},
         {},
         {"reveal", "flee"},
         "hide",
         -1},
        {"a wanted false is never met by true",
         {{{"hide", 1, {{"Player in sight", false}}}}, {{"reveal", {}, {{"Player in sight", true}}}}},
         {},
         {},
         "none",
         1},
        {"text forms meet across types",
         {{{"eat", 1, {{"Is Hungry", "False"}, {"count", 1}}}},
          {{"eat", {}, {{"Is Hungry", false}}}, {"count", {}, {{"count", 1.0f}}}}},
         {},
         {"count", "eat"},
         "eat",
         -1},
        {"no goals", {{}, {kAttack, kChase}}, {}, {}, "none", 0},
        {"no actions", {{{"kill", 1, kDead}}, {}}, {}, {}, "none", 0},
        {"every first action refused", {{{"kill", 1, kDead}}, {kAttack, kChase}}, {"chase"}, {}, "none", 2},
        {"higher priority first, equal priorities in list order",
         {{{"low", 1, kDead}, {"first", 5, {{"Is Hungry", false}}}, {"second", 5, {{"Is Hungry", false}}}},
          {{"eat", {}, {{"Is Hungry", false}}}, kAttack}},
         {},
         {"eat"},
         "first",
         -1},
        {"the soldier demo",
         DemoDomain(),
         {},
         {"approach", "detonate_bomb", "load", "scout", "aim", "shoot"},
         "kill_enemy",
         26},
        {"the chain behind decoys",
         ChainDomain(),
         {},
         {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"},
         "reach_k8",
         224},
    };
}

TEST(PlannerTest, PlansByTheTable) {
    for (const PlanCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        BuiltDomain built = Build(c.domain, c.refusing);
        TestBrain brain;
        ActionQueue plan = {built.actions.empty() ? nullptr : built.actions.front()}; // replaced, never appended to
        Goal* selected = built.goals.empty() ? nullptr : built.goals.front();
        const bool found = Planner().Plan(built.goals, built.actions, brain, plan, selected);
        EXPECT_EQ(found, c.plan.size() > 0);
        EXPECT_EQ(Names(plan), c.plan);
        EXPECT_EQ(NameOf(selected), c.goal);
        if (c.examinations >= 0) {
            // The count is read from a job, so the same goals and actions are planned a second
            // time and run to the end.
            PlanningJob job(built.goals, built.actions, brain);
            job.Finish();
            EXPECT_EQ(job.Examinations(), c.examinations);
        }
    }
}

TEST(PlannerTest, OnlyThePlanFirstActionIsAskedWhetherItCanStart) {
    BuiltDomain built = Build(DemoDomain());
    TestBrain brain;
    ActionQueue plan;
    Goal* selected = nullptr;
    ASSERT_TRUE(Planner().Plan(built.goals, built.actions, brain, plan, selected));
    // Approach opens the demo's plan and is asked once. The later ones start after others have
    // run, so what they would answer now does not decide the plan.
    for (const auto& action : built.ownedActions)
        EXPECT_EQ(action->canActivateCalls, action->name == "approach" ? 1 : 0) << action->name;
}

// Beliefs do not shorten a plan: with sight and the chance to attack both already true, chase is
// planned all the same.
TEST(PlannerTest, PreconditionsThatAlreadyHoldAreStillPlannedFor) {
    BuiltDomain built = Build({{{"kill", 1, kDead}}, {kAttack, kChase}});
    TestBrain brain;
    brain.beliefs.Add("Can Attack Player", true);
    brain.beliefs.Add("Player in sight", true);
    ActionQueue plan;
    Goal* selected = nullptr;
    ASSERT_TRUE(Planner().Plan(built.goals, built.actions, brain, plan, selected));
    EXPECT_EQ(Names(plan), (NameList{"chase", "attack"}));
}

// NaN compares false with every number, so it has no natural place in a sort. Pairing it with
// minus infinity, the lowest float there is, shows that it is ranked below even that, and planning
// twice shows that the warning is not repeated.
TEST(PlannerTest, APriorityThatIsNotANumberIsPlannedLastAndReportedOnce) {
    Engine::LogCapture log;
    BuiltDomain built = Build({{{"broken", std::numeric_limits<float>::quiet_NaN(), kDead},
                                {"eat", -std::numeric_limits<float>::infinity(), {{"Is Hungry", false}}}},
                               {kAttack, kChase, {"eat", {}, {{"Is Hungry", false}}}}});
    TestBrain brain;
    for (int i = 0; i < 2; ++i) {
        ActionQueue plan;
        Goal* selected = nullptr;
        ASSERT_TRUE(Planner().Plan(built.goals, built.actions, brain, plan, selected));
        EXPECT_EQ(NameOf(selected), "eat");
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        "[Planner] - A goal of Cannibal (3) has a priority that is not a number; it is planned last"),
              1);

    // With the better goal unable to start, the one with the broken priority still gets its plan,
    // so last does not mean dropped.
    built.Find("eat").refuses = true;
    ActionQueue plan;
    Goal* selected = nullptr;
    ASSERT_TRUE(Planner().Plan(built.goals, built.actions, brain, plan, selected));
    EXPECT_EQ(NameOf(selected), "broken");
}

TEST(PlannerTest, FindingMatchesTakesActionsOutOfTheList) {
    BuiltDomain built = Build(DemoDomain());
    // A copy, because the search removes what it takes from the list it is given.
    std::vector<Action*> working = built.actions;
    std::vector<Action*> related;
    Planner().FindActionThatMatchesState(built.goals[0]->GoalState(), working, related);
    ActionQueue taken(related.begin(), related.end());
    // Order of finding, the reverse of the plan: shoot meets the goal, aim meets shoot, scout and
    // load meet aim, then the scan goes on to detonate_bomb and its approach. Flee stays behind,
    // since no state here wants near_enemy false.
    EXPECT_EQ(Names(taken), (NameList{"shoot", "aim", "scout", "load", "detonate_bomb", "approach"}));
    ActionQueue left(working.begin(), working.end());
    EXPECT_EQ(Names(left), NameList{"flee"});
}

TEST(ActionTest, CompletionWritesEffectsUnlessTheActionRepeats) {
    for (ActionRepeatType type : {ActionRepeatType::Single, ActionRepeatType::Repetitive}) {
        NamedAction action;
        action.m_RepeatType = type;
        action.m_Effects.Add("Is Hungry", false);
        action.m_Effects.Add("Next To Food", true);
        TestBrain brain;
        brain.beliefs.Add("Is Hungry", true);
        action.OnCompletion(brain);
        const bool writes = type == ActionRepeatType::Single;
        // A single action must overwrite the old belief True and add the second, absent one; a
        // repetitive one leaves both as they were.
        EXPECT_EQ(brain.beliefs.Find("Is Hungry")->Text(), writes ? "False" : "True");
        EXPECT_EQ(brain.beliefs.Find("Next To Food") != nullptr, writes);
    }
}

TEST(ActionTest, AClonedAssetHasStatesOfItsOwn) {
    NamedAction asset;
    asset.name = "eat";
    asset.m_Priority = 8;
    asset.m_Effects.Add("Is Hungry", false);
    std::unique_ptr<Action> copy = asset.Clone();
    // Changed through the copy; a shared state would show True in the asset as well.
    StateData::OverrideValue("Is Hungry", true, copy->Effects());
    EXPECT_EQ(asset.Effects().Find("Is Hungry")->Text(), "False");
    EXPECT_EQ(copy->Priority(), 8);
    EXPECT_EQ(static_cast<NamedAction&>(*copy).name, "eat");

    NamedGoal goal;
    goal.m_GoalState.Add("Is Player Dead", true);
    std::unique_ptr<Goal> goalCopy = goal.Clone();
    goalCopy->GoalState().Clear();
    EXPECT_EQ(goal.GoalState().size(), 1u);
}

} // namespace
} // namespace Emberwild::AI::PlannerTest
