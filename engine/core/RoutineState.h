#pragma once
// What one started routine is waiting for. Owned by the scheduler; a routine
// and the routines it awaits share one state, and `current` is the innermost
// suspended one, the one to resume.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace Engine {

class Component;

enum class RoutineWait { None, NextFrame, FixedStep, GameSeconds, RealSeconds, Until };

struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr; // never read after the routine is stopped
    std::coroutine_handle<> top;
    std::coroutine_handle<> current;
    RoutineWait wait = RoutineWait::None;
    long long suspendedFrame = 0;     // waits resume in a later frame
    long long suspendedFixedStep = 0; // fixed-step waits resume at a later step
    double until = 0.0;               // seconds of game or real time
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopped = false;

    // Called from the awaitables when a routine suspends.
    void Suspend(std::coroutine_handle<> at, RoutineWait kind, double seconds = 0.0);
};

} // namespace Engine
