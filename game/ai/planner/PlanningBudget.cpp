/*
 * Shares one pool of examinations among queued jobs, first come first served. Both a new request
 * and a new frame end in Pump, which steps the front job until the queue or the pool runs out.
 */
#include "game/ai/planner/PlanningBudget.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Emberwild::AI {

namespace {

std::int64_t UsablePool(std::int64_t perFrame) {
    if (perFrame >= 1) return perFrame;
    Engine::Log::Warning("[PlanningBudget] - A pool of " + std::to_string(perFrame) +
                         " examinations per frame would stop all planning; using 1");
    return 1;
}

} // namespace

PlanningBudget::PlanningBudget(PlanningBudgetSettings settings)
    : m_PerFrame(UsablePool(settings.m_ExaminationsPerFrame)) {}

PlanningBudget* PlanningBudget::Current() { return Engine::World::Get<PlanningBudget>(); }

void PlanningBudget::Request(const std::shared_ptr<PlanningJob>& job) {
    if (!job) return;
    m_Queue.push_back(job);
    Pump();
}

void PlanningBudget::BeginFrame() {
    m_Spent = 0;
    Pump();
}

void PlanningBudget::Pump() {
    while (!m_Queue.empty()) {
        std::shared_ptr<PlanningJob> job = m_Queue.front().lock();
        if (job && job->Status() == PlanningStatus::Pending) {
            const std::int64_t before = job->Examinations();
            job->Step(m_PerFrame - m_Spent);
            m_Spent += job->Examinations() - before;
            // The unfinished job stays at the front. With a pool of 4096, a job needing 5000 takes
            // 4096 now and 904 next frame, leaving 3192 for those behind it.
            if (job->Status() == PlanningStatus::Pending) return;
        }
        m_Queue.pop_front();
    }
}

} // namespace Emberwild::AI
