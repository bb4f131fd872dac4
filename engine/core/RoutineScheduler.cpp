/*
 * Runs coroutines in slices: Start takes a new one to its first suspension, and the two resume
 * passes later continue those whose recorded wait has come due. A routine that ends or is stopped
 * is marked, and its coroutine frame is destroyed as soon as it is not running. Its state stays
 * listed until the outermost Start or pass is over, so indices and references hold while routines
 * start and stop one another.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Frame durations summed in binary fall a hair short of round numbers.
constexpr double kTimeSlack = 1e-6;

void LogFailure(Routine::Handle top) {
    std::exception_ptr error = top.promise().error;
    if (!error) return;
    try {
        // An exception_ptr cannot be read directly, so it is rethrown to reach what().
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] - stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] - stopped by an exception");
    }
}

} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        if (s->top) s->top.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle top = routine.Release();
    if (!top) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner;
    state->top = top;
    state->current = top;
    top.promise().state = state.get();
    // Stays valid if Resume starts more routines: growing the vector moves the pointers, not the
    // states they own.
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    ++depth_;
    Resume(s);
    --depth_;
    // Cleanup frees the state of a routine that ended at once, so read it first.
    const RoutineHandle handle{s.finished || s.stopped ? 0 : s.id};
    if (depth_ == 0) Cleanup();
    return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
    // Cleared before resuming, because the resumed code records its next wait here; clearing
    // afterwards would erase it.
    s.wait = RoutineWait::None;
    s.predicate = nullptr;
    s.running = true;
    s.current.resume();
    s.running = false;
    // The stored handle is type-erased, so the typed one is rebuilt to reach the promise. Retire
    // destroys the frame and the error in it, so logging comes first.
    if (s.finished) LogFailure(Routine::Handle::from_address(s.top.address()));
    if (s.finished || s.stopped) Retire(s);
}

void RoutineScheduler::Retire(RoutineState& s) {
    s.stopped = true;
    // A running routine only gets the mark; Resume calls Retire again once control is back.
    if (s.running || !s.top) return;
    std::coroutine_handle<> top = std::exchange(s.top, {});
    s.current = {};
    top.destroy(); // may run destructors that stop other routines
}

void RoutineScheduler::Stop(Component* owner, RoutineHandle handle) {
    for (auto& s : routines_)
        if (s->id == handle.id && s->owner == owner && !s->stopped) Retire(*s);
}

void RoutineScheduler::StopAll(Component* owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->owner == owner && !routines_[i]->stopped) Retire(*routines_[i]);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : routines_)
        if (s->id == handle.id) return !s->stopped && !s->finished;
    return false;
}

void RoutineScheduler::ResumeFixedStep(long long fixedStep) {
    ++depth_;
    // Routines started during the pass land beyond n and wait for a later one.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        // A wait recorded at step 7 is passed over at 7 and resumes at 8.
        if (!s.stopped && s.wait == RoutineWait::FixedStep && fixedStep > s.suspendedFixedStep) Resume(s);
    }
    --depth_;
    if (depth_ == 0) Cleanup();
}

void RoutineScheduler::ResumeFrame(long long frame, double gameTime, double realTime) {
    ++depth_;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.stopped || frame <= s.suspendedFrame) continue;
        bool ready = false;
        switch (s.wait) {
        case RoutineWait::NextFrame: ready = true; break;
        // With until at 2.0, a clock at 1.9999995 counts as there instead of costing another
        // frame.
        case RoutineWait::GameSeconds: ready = gameTime + kTimeSlack >= s.until; break;
        case RoutineWait::RealSeconds: ready = realTime + kTimeSlack >= s.until; break;
        case RoutineWait::Until: ready = !s.predicate || s.predicate(); break;
        default: break;
        }
        // The predicate may have stopped this very routine, hence the second look at the mark.
        if (ready && !s.stopped) Resume(s);
    }
    --depth_;
    if (depth_ == 0) Cleanup();
}

void RoutineScheduler::Cleanup() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return s->stopped && !s->top; });
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (const auto& s : routines_) n += s->stopped ? 0 : 1;
    return n;
}

} // namespace Engine
