#pragma once
// The world's planning budget: one pool of examinations per frame shared by
// every brain, so that however many creatures plan at once no frame spends
// more than the pool on it. Jobs run in the order they were asked; a job the
// pool cannot finish goes on at the start of the next frame, before any job
// asked later. One per world (World::AddSystem<PlanningBudget>).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "game/ai/planner/PlanningJob.h"

namespace Emberwild::AI {

struct PlanningBudgetSettings {
    std::int64_t m_ExaminationsPerFrame = 4096; // examinations per frame for all brains together; at least 1
};

class PlanningBudget : public Engine::EngineSystem {
public:
    explicit PlanningBudget(PlanningBudgetSettings settings = {});

    // The current world's budget, or null when the world plans without one.
    static PlanningBudget* Current();

    // Queues the job behind those asked before and runs what is left of
    // this frame's pool, so with room to spare the job is done on return.
    // Only a weak reference is kept: dropping the job withdraws it.
    void Request(const std::shared_ptr<PlanningJob>& job);

    // Refills the pool and continues the pending jobs.
    void BeginFrame() override;

    std::int64_t ExaminationsPerFrame() const { return m_PerFrame; }
    std::int64_t SpentThisFrame() const { return m_Spent; }
    // Jobs asked for and not yet done (withdrawn ones may still count).
    std::size_t PendingJobs() const { return m_Queue.size(); }

private:
    void Pump();

    std::int64_t m_PerFrame;
    std::int64_t m_Spent = 0;
    std::deque<std::weak_ptr<PlanningJob>> m_Queue;
};

} // namespace Emberwild::AI
