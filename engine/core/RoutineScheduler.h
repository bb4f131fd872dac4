#pragma once
// Owns every started routine of a world and resumes each at the frame point
// its wait names. Stopping is always safe, also from inside the routine being
// stopped: the frame of a running coroutine is freed once it suspends.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(Component* owner, RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resume the routines waiting for a fixed step / for the frame point.
    void ResumeFixedStep(long long fixedStep);
    void ResumeFrame(long long frame, double gameTime, double realTime);
    std::size_t count() const;

private:
    void Resume(RoutineState& s);
    void Retire(RoutineState& s);
    void Cleanup();

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0; // nested resume passes; cleanup only at the outermost
};

} // namespace Engine
