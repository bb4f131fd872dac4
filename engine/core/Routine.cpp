/*
 * Links coroutines to the scheduler through a shared RoutineState. Each await records the frame to
 * resume and what it waits for; nested routines pass their caller's state down, so `current` names
 * the innermost one.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        // The child is done, so `current` must move back to the caller, which resumes at once
        // through the returned handle.
        if (p.state) p.state->current = p.parent;
        return p.parent;
    }
    if (p.state) p.state->finished = true;
    // An outermost routine has no caller to continue, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    promise_type& child = handle_.promise();
    child.parent = caller;
    child.state = caller.promise().state;
    if (child.state) child.state->current = handle_;
    // A routine starts suspended; returning its handle runs it immediately, without growing the
    // stack.
    return handle_;
}

void Routine::await_resume() {
    // An exception from the nested routine resurfaces here, in the caller's co_await.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void RoutineState::Suspend(std::coroutine_handle<> at, RoutineWait kind, double seconds) {
    current = at;
    wait = kind;
    World* world = World::Current();
    if (!world) return;
    suspendedFrame = world->time().frameCount;
    suspendedFixedStep = world->fixedStepCount();
    // Waits become deadlines: 0.5 s begun at game time 10 ends at 10.5.
    if (kind == RoutineWait::GameSeconds) until = world->time().time + seconds;
    if (kind == RoutineWait::RealSeconds) until = world->realtimeSinceStartup() + seconds;
}

namespace {

RoutineState* StateOf(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s) Log::Error("[Routine] - awaited outside a started routine; it will never resume");
    return s;
}

} // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = StateOf(h)) s->Suspend(h, RoutineWait::NextFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = StateOf(h)) s->Suspend(h, RoutineWait::FixedStep);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = StateOf(h)) s->Suspend(h, RoutineWait::GameSeconds, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = StateOf(h)) s->Suspend(h, RoutineWait::RealSeconds, seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = StateOf(h)) {
        s->Suspend(h, RoutineWait::Until);
        s->predicate = predicate;
    }
}

} // namespace Engine
