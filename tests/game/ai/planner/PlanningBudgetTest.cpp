/*
 * Checks how a per-frame pool of examinations is shared among planning jobs. A test installs the
 * budget in the loop's world, then asks for plans; a request is worked on at once with what is
 * left of the current frame's pool, and the rest goes on, oldest job first, as frames are stepped.
 * The test's own pointer keeps a job wanted. Each job costs the same, so the expected frame counts
 * follow from division.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "game/ai/planner/PlanningBudget.h"
#include "tests/game/ai/planner/PlannerDomains.h"

namespace Emberwild::AI::PlannerTest {
namespace {

const std::vector<std::string> kChainPlan = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"};

// Brains that each ask the world's budget for the chain plan (224
// examinations); the test steps frames and watches what each frame spends.
class PlanningBudgetTest : public ::testing::Test {
protected:
    PlanningBudget& Install(std::int64_t perFrame) {
        return loop.world().AddSystem<PlanningBudget>(PlanningBudgetSettings{.m_ExaminationsPerFrame = perFrame});
    }

    std::shared_ptr<PlanningJob> Ask(PlanningBudget& budget) {
        // The job is given lists of raw pointers, so the domain must stay alive while it is
        // planned; holding each one by unique_ptr keeps its address when the vector grows.
        domains.push_back(std::make_unique<BuiltDomain>(Build(ChainDomain())));
        auto job = std::make_shared<PlanningJob>(domains.back()->goals, domains.back()->actions, brain);
        budget.Request(job);
        return job;
    }

    // Steps frames until no job is pending; the frames it took.
    int Drain(PlanningBudget& budget, std::int64_t& mostSpent) {
        int frames = 0;
        // The limit turns a job that never finishes into a failed count rather than an endless
        // loop.
        while (budget.PendingJobs() > 0 && frames < 1000) {
            loop.Step(1);
            mostSpent = std::max(mostSpent, budget.SpentThisFrame());
            ++frames;
        }
        return frames;
    }

    Engine::HeadlessLoop loop;
    TestBrain brain;
    std::vector<std::unique_ptr<BuiltDomain>> domains;
};

TEST_F(PlanningBudgetTest, OneBrainWithRoomPlansAtOnce) {
    PlanningBudget& budget = Install(4096);
    EXPECT_EQ(PlanningBudget::Current(), &budget);
    auto job = Ask(budget);
    EXPECT_EQ(job->Status(), PlanningStatus::Done);
    EXPECT_EQ(Names(job->Plan()), kChainPlan);
    EXPECT_EQ(budget.SpentThisFrame(), 224);
    EXPECT_EQ(budget.PendingJobs(), 0u);
}

TEST_F(PlanningBudgetTest, ASmallPoolSpreadsOneJobOverFrames) {
    PlanningBudget& budget = Install(64);
    auto job = Ask(budget);
    EXPECT_EQ(job->Status(), PlanningStatus::Pending);
    EXPECT_EQ(budget.SpentThisFrame(), 64);
    std::int64_t mostSpent = 64;
    // The frame of the request spent the first 64, and Drain the rest as 64, 64 and 32: three
    // frames and that one make four.
    EXPECT_EQ(Drain(budget, mostSpent) + 1, 4);
    EXPECT_EQ(mostSpent, 64);
    EXPECT_EQ(Names(job->Plan()), kChainPlan);
    EXPECT_EQ(job->Examinations(), 224);
}

TEST_F(PlanningBudgetTest, ManyBrainsShareThePoolInTheOrderTheyAsked) {
    PlanningBudget& budget = Install(4096);
    std::vector<std::shared_ptr<PlanningJob>> jobs;
    for (int i = 0; i < 100; ++i) jobs.push_back(Ask(budget));
    EXPECT_EQ(budget.SpentThisFrame(), 4096);
    EXPECT_EQ(jobs[17]->Status(), PlanningStatus::Done); // 18 x 224 = 4032 fit
    EXPECT_EQ(jobs[18]->Status(), PlanningStatus::Pending);
    EXPECT_EQ(jobs[18]->Examinations(), 64);
    EXPECT_EQ(jobs[19]->Examinations(), 0);

    // A job asked later waits behind every earlier one.
    auto late = Ask(budget);
    EXPECT_EQ(late->Examinations(), 0);

    std::int64_t mostSpent = 0;
    const int frames = Drain(budget, mostSpent);
    // The first pool went before Drain began, leaving 18,528: four full frames and 2,144 in a
    // fifth.
    EXPECT_EQ(frames, 5); // 101 x 224 = 22,624 examinations = 5.5 pools
    EXPECT_LE(mostSpent, 4096);
    for (std::size_t i = 1; i < jobs.size(); ++i) EXPECT_EQ(Names(jobs[i]->Plan()), kChainPlan) << i;
    EXPECT_EQ(Names(late->Plan()), kChainPlan);
}

TEST_F(PlanningBudgetTest, ADroppedJobIsWithdrawn) {
    PlanningBudget& budget = Install(100);
    auto first = Ask(budget);
    auto second = Ask(budget);
    first.reset(); // its brain went away mid-plan
    loop.Step(1);
    EXPECT_EQ(second->Examinations(), 100);
    // Second now has 124 to go, 100 in one frame and 24 in the next.
    loop.Step(2);
    EXPECT_EQ(second->Status(), PlanningStatus::Done);
    EXPECT_EQ(budget.PendingJobs(), 0u);
}

TEST_F(PlanningBudgetTest, APoolBelowOneStillPlans) {
    Engine::LogCapture log;
    PlanningBudget& budget = Install(0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[PlanningBudget] - A pool of 0 examinations per frame would stop all planning; using 1"));
    auto job = Ask(budget);
    std::int64_t mostSpent = 0;
    // The request itself spent one, so 223 frames of one each remain.
    EXPECT_EQ(Drain(budget, mostSpent), 223);
    EXPECT_EQ(mostSpent, 1);
    EXPECT_EQ(Names(job->Plan()), kChainPlan);
}

} // namespace
} // namespace Emberwild::AI::PlannerTest
