/*
 * Runs the planner's search in slices and checks that the slice size does not change the result.
 * RunJob builds a domain, steps a PlanningJob until it is Done under a given budget of
 * examinations, and packs what it saw into an Outcome. The tests compare those outcomes between
 * budgets and with the one-shot Planner, then look at falling from goal to goal, the cap on
 * examinations and null list entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "game/ai/planner/Planner.h"
#include "game/ai/planner/PlanningJob.h"
#include "tests/game/ai/planner/PlannerDomains.h"

namespace Emberwild::AI::PlannerTest {
namespace {

// What a finished job must give whatever the budget was. The defaulted equality also compares the
// canActivate counts, so a job that repeats work after a pause fails even when its plan is right.
struct Outcome {
    std::vector<std::string> plan;
    std::string goal;
    std::int64_t examinations;
    std::vector<int> canActivateCalls; // per action, in list order
    bool operator==(const Outcome&) const = default;
};

// Each call builds its own domain and brain, so the canActivateCalls read at the end belong to
// this run alone.
Outcome RunJob(const Domain& domain, const std::vector<std::string>& refusing, std::int64_t budget) {
    BuiltDomain built = Build(domain, refusing);
    TestBrain brain;
    PlanningJob job(built.goals, built.actions, brain);
    int steps = 0;
    for (;;) {
        const std::int64_t before = job.Examinations();
        const PlanningStatus status = job.Step(budget);
        EXPECT_LE(job.Examinations() - before, budget);
        ++steps;
        if (status == PlanningStatus::Done) break;
        // Only the last step may fall short of the budget, which the step count below relies on.
        EXPECT_EQ(job.Examinations() - before, budget) << "a pending step leaves budget unused";
    }
    // Rounded-up division: 10 examinations at budget 4 need (10 + 3) / 4 = 3 steps, and 8 need 2,
    // so Done must come with the last examination and not in an extra empty step. A job with
    // nothing to examine still takes one step to say Done.
    EXPECT_EQ(steps, (job.Examinations() + budget - 1) / budget + (job.Examinations() == 0 ? 1 : 0));
    Outcome outcome{Names(job.Plan()), NameOf(job.Selected()), job.Examinations(), {}};
    for (const auto& action : built.ownedActions) outcome.canActivateCalls.push_back(action->canActivateCalls);
    return outcome;
}

struct EquivalenceCase {
    const char* name;
    Domain domain;
    std::vector<std::string> refusing;
};

TEST(PlanningJobTest, EveryBudgetGivesTheOneShotPlan) {
    const EquivalenceCase cases[] = {
        {"soldier demo", DemoDomain(), {}},
        {"soldier demo, approach refused", DemoDomain(), {"approach"}},
        {"chain behind decoys", ChainDomain(), {}},
        {"creature seeing a player", CreatureDomain(), {}},
        {"creature that cannot chase", CreatureDomain(), {"Chase"}},
        {"creature that can neither chase nor find food", CreatureDomain(), {"Chase", "FindFood"}},
    };
    for (const EquivalenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltDomain built = Build(c.domain, c.refusing);
        TestBrain brain;
        ActionQueue plan;
        Goal* selected = nullptr;
        const bool found = Planner().Plan(built.goals, built.actions, brain, plan, selected);
        // With the cap as budget the whole search fits in one step, which gives the baseline for
        // the smaller budgets.
        const Outcome oneShot = RunJob(c.domain, c.refusing, PlanningJob::kMaxExaminations);
        EXPECT_EQ(oneShot.plan, Names(plan));
        EXPECT_EQ(oneShot.goal, NameOf(selected));
        EXPECT_EQ(found, !oneShot.plan.empty());
        // With zero examinations the loop below would try no budget and the case would pass
        // untested.
        ASSERT_GT(oneShot.examinations, 0);
        for (std::int64_t budget = 1; budget <= oneShot.examinations; ++budget)
            ASSERT_EQ(RunJob(c.domain, c.refusing, budget), oneShot) << "budget " << budget;
    }
}

TEST(PlanningJobTest, TheCreatureDomainFallsThroughItsGoals) {
    const struct {
        // Each row refuses one action more than the row before, which puts the current goal out of
        // reach and moves the choice to the next one, until no goal is left.
        std::vector<std::string> refusing;
        std::vector<std::string> plan;
        const char* goal;
    } cases[] = {
        {{}, {"Chase", "Attack"}, "KillPlayer"},
        {{"Chase"}, {"FindFood", "Eat"}, "SatisfyHunger"},
        {{"Chase", "FindFood"}, {"Flee"}, "AvoidPlayer"},
        {{"Chase", "FindFood", "Flee"}, {}, "none"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunJob(CreatureDomain(), c.refusing, PlanningJob::kMaxExaminations);
        EXPECT_EQ(outcome.plan, c.plan);
        EXPECT_EQ(outcome.goal, c.goal);
    }
}

TEST(PlanningJobTest, AListTooLongStopsAtTheCapWithAWarning) {
    Engine::LogCapture log;
    Domain domain{.goals = {{"kill", 1, {{"Is Player Dead", true}}}}, .actions = {}};
    // The goal wants "Is Player Dead" true and every idle entry offers false, so no entry helps
    // and the search can only end at the end of the list or at the cap.
    domain.actions.assign(70000, ActionDef{"idle", {}, {{"Is Player Dead", false}}});
    BuiltDomain built = Build(domain);
    TestBrain brain;
    PlanningJob job(built.goals, built.actions, brain);
    EXPECT_EQ(job.Step(40000), PlanningStatus::Pending);
    // The first step used 40000 of 65536 examinations, so this one stops after 25536 although its
    // budget allows more.
    EXPECT_EQ(job.Step(40000), PlanningStatus::Done);
    EXPECT_EQ(job.Examinations(), PlanningJob::kMaxExaminations);
    EXPECT_FALSE(job.Succeeded());
    EXPECT_EQ(job.Selected(), nullptr);
    EXPECT_TRUE(job.Plan().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        "[Planner] - Planning stopped after 65536 steps; check the actions of Cannibal (3)"),
              1);

    // A search of exactly the cap is still a finished search, not a stopped one.
    domain.actions.resize(PlanningJob::kMaxExaminations);
    BuiltDomain fits = Build(domain);
    PlanningJob exact(fits.goals, fits.actions, brain);
    EXPECT_EQ(exact.Finish(), PlanningStatus::Done);
    EXPECT_EQ(exact.Examinations(), PlanningJob::kMaxExaminations);
    // The capture has been open since the first job, whose warning is the one counted; a second
    // would mean the exact search was reported as stopped.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Planner] - Planning stopped"), 1);
}

TEST(PlanningJobTest, NullEntriesAreLeftOut) {
    BuiltDomain built = Build(CreatureDomain());
    built.goals.insert(built.goals.begin(), nullptr);
    // One null stands before the first real goal and the other between two real actions, so the
    // job meets both at the front and inside a list.
    built.actions.insert(built.actions.begin() + 1, nullptr);
    TestBrain brain;
    PlanningJob job(built.goals, built.actions, brain);
    EXPECT_EQ(job.Finish(), PlanningStatus::Done);
    EXPECT_EQ(Names(job.Plan()), (std::vector<std::string>{"Chase", "Attack"}));
}

} // namespace
} // namespace Emberwild::AI::PlannerTest
