// What planning costs a creature: plans per second for the soldier demo
// (7 actions, 26 examinations) and the chain behind decoys (32 actions, 224
// examinations), each with `nodes_expanded` (examinations) and
// `plan_length`. The baseline runs the same examinations over flat arrays
// of interned ids with no lists and no allocation, in this process;
// `ratio_to_baseline` is the planner's time per plan over the baseline's.
// The budget cases run the chain through the world's planning budget: one
// brain on a 64-examination pool, and 100 brains asking in one frame on the
// default pool, with the frames they take and the longest planning slice.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ai/planner/Planner.h"
#include "game/ai/planner/PlanningBudget.h"
#include "game/ai/planner/PlanningJob.h"
#include "tests/game/ai/planner/PlannerDomains.h"

namespace {

using namespace Emberwild::AI;
using namespace Emberwild::AI::PlannerTest;
using Clock = std::chrono::steady_clock;

// ---- The baseline: the same search over fixed arrays of ids ----

constexpr int kMaxActions = 64;
constexpr int kMaxFacts = 4;

struct FlatFacts {
    int count = 0;
    StateTextId key[kMaxFacts]{};
    StateTextId text[kMaxFacts]{};
};

struct FlatDomain {
    int actionCount = 0;
    FlatFacts goal;
    FlatFacts preconditions[kMaxActions];
    FlatFacts effects[kMaxActions];
};

FlatFacts Flatten(const std::vector<Fact>& facts) {
    FlatFacts flat;
    for (const Fact& fact : facts) {
        flat.key[flat.count] = StateText::Intern(fact.key);
        flat.text[flat.count] = fact.value.TextId();
        ++flat.count;
    }
    return flat;
}

FlatDomain Flatten(const Domain& domain) {
    FlatDomain flat;
    flat.goal = Flatten(domain.goals.front().wanted);
    for (const ActionDef& action : domain.actions) {
        flat.preconditions[flat.actionCount] = Flatten(action.preconditions);
        flat.effects[flat.actionCount] = Flatten(action.effects);
        ++flat.actionCount;
    }
    return flat;
}

bool Produces(const FlatFacts& wanted, const FlatFacts& effects) {
    for (int w = 0; w < wanted.count; ++w)
        for (int e = 0; e < effects.count; ++e)
            if (wanted.key[w] == effects.key[e] && wanted.text[w] == effects.text[e]) return true;
    return false;
}

// Fills `plan` in execution order; gives the examinations made.
int FlatPlan(const FlatDomain& d, int (&plan)[kMaxActions], int& planLength) {
    bool taken[kMaxActions] = {};
    struct Frame {
        const FlatFacts* wanted;
        int next;
    } stack[kMaxActions + 1];
    int depth = 0, related[kMaxActions], relatedCount = 0, examined = 0;
    stack[depth++] = {&d.goal, 0};
    while (depth > 0) {
        Frame& frame = stack[depth - 1];
        while (frame.next < d.actionCount && taken[frame.next]) ++frame.next;
        if (frame.next == d.actionCount) {
            --depth;
            continue;
        }
        ++examined;
        const int index = frame.next++;
        if (!Produces(*frame.wanted, d.effects[index])) continue;
        taken[index] = true;
        related[relatedCount++] = index;
        stack[depth++] = {&d.preconditions[index], 0};
    }
    for (int i = 0; i < relatedCount; ++i) plan[i] = related[relatedCount - 1 - i];
    planLength = relatedCount;
    return examined;
}

// Nanoseconds per plan of the baseline over `plans` plans, timed right
// after the planner's run so both see the same machine.
double BaselineNanosPerPlan(const Domain& domain, std::int64_t plans) {
    const FlatDomain flat = Flatten(domain);
    int plan[kMaxActions], length = 0;
    const auto start = Clock::now();
    for (std::int64_t i = 0; i < plans; ++i) {
        int examined = FlatPlan(flat, plan, length);
        benchmark::DoNotOptimize(examined);
    }
    const double nanos = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return nanos / static_cast<double>(plans);
}

// ---- The planner ----

struct Case {
    const char* name;
    Domain (*domain)();
};
const Case kDemo = {"demo", DemoDomain};
const Case kChain = {"chain", ChainDomain};

void PlanCounters(benchmark::State& state, const Case& c, BuiltDomain& built, TestBrain& brain, double nanos) {
    PlanningJob job(built.goals, built.actions, brain);
    job.Finish();
    const double perPlan = nanos / static_cast<double>(state.iterations());
    state.counters["nodes_expanded"] = static_cast<double>(job.Examinations());
    state.counters["plan_length"] = static_cast<double>(job.Plan().size());
    state.counters["plans_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ratio_to_baseline"] = perPlan / BaselineNanosPerPlan(c.domain(), state.iterations());
}

void BM_Plan(benchmark::State& state, const Case& c) {
    BuiltDomain built = Build(c.domain());
    TestBrain brain;
    const Planner planner;
    ActionQueue plan;
    Goal* selected = nullptr;
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(planner.Plan(built.goals, built.actions, brain, plan, selected));
        benchmark::DoNotOptimize(plan.size());
    }
    PlanCounters(state, c, built, brain, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
}
BENCHMARK_CAPTURE(BM_Plan, demo, kDemo);
BENCHMARK_CAPTURE(BM_Plan, chain, kChain);

void BM_Baseline(benchmark::State& state, const Case& c) {
    const FlatDomain flat = Flatten(c.domain());
    int plan[kMaxActions], length = 0, examined = 0;
    for (auto _ : state) {
        examined = FlatPlan(flat, plan, length);
        benchmark::DoNotOptimize(examined);
    }
    state.counters["nodes_expanded"] = examined;
    state.counters["plan_length"] = length;
    state.counters["plans_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Baseline, demo, kDemo);
BENCHMARK_CAPTURE(BM_Baseline, chain, kChain);

// ---- Through the budget ----

// One brain asks for the chain on a 64-examination pool: 4 frames per plan.
void BM_BudgetChainOnSmallPool(benchmark::State& state) {
    BuiltDomain built = Build(ChainDomain());
    TestBrain brain;
    PlanningBudget budget(PlanningBudgetSettings{.m_ExaminationsPerFrame = 64});
    int frames = 0;
    for (auto _ : state) {
        budget.BeginFrame(); // the brain asks at the start of a frame
        auto job = std::make_shared<PlanningJob>(built.goals, built.actions, brain);
        budget.Request(job);
        frames = 1;
        while (job->Status() == PlanningStatus::Pending) {
            budget.BeginFrame();
            ++frames;
        }
        benchmark::DoNotOptimize(job->Plan().size());
    }
    state.counters["frames_per_plan"] = frames;
    state.counters["plans_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BudgetChainOnSmallPool);

// 100 brains ask for the chain in the same frame on the default pool.
void BM_BudgetHundredBrains(benchmark::State& state) {
    constexpr int kBrains = 100;
    std::vector<BuiltDomain> domains;
    for (int i = 0; i < kBrains; ++i) domains.push_back(Build(ChainDomain()));
    TestBrain brain;
    int frames = 0;
    double longestSlice = 0, mostSpent = 0;
    for (auto _ : state) {
        PlanningBudget budget;
        std::vector<std::shared_ptr<PlanningJob>> jobs;
        jobs.reserve(kBrains);
        auto sliceStart = Clock::now();
        for (BuiltDomain& d : domains) {
            jobs.push_back(std::make_shared<PlanningJob>(d.goals, d.actions, brain));
            budget.Request(jobs.back());
        }
        frames = 0;
        for (;;) {
            const double slice = std::chrono::duration<double, std::micro>(Clock::now() - sliceStart).count();
            longestSlice = std::max(longestSlice, slice);
            mostSpent = std::max(mostSpent, static_cast<double>(budget.SpentThisFrame()));
            ++frames;
            if (budget.PendingJobs() == 0) break;
            sliceStart = Clock::now();
            budget.BeginFrame();
        }
        benchmark::DoNotOptimize(jobs.back()->Plan().size());
    }
    state.counters["frames_to_drain"] = frames;
    state.counters["longest_slice_us"] = longestSlice;
    state.counters["most_examinations_in_a_frame"] = mostSpent;
}
BENCHMARK(BM_BudgetHundredBrains)->Unit(benchmark::kMicrosecond);

} // namespace
