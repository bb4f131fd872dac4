/*
 * Runs a world frame by frame without a window. Step and StepSeconds run a fixed count of frames
 * and ignore quit requests, while RunRealTime checks for quit and elapsed time between frames.
 * When the loop has a manual clock, it advances that clock before each frame, so the frame sees
 * the new time.
 */
#include "engine/core/HeadlessLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"

namespace Engine {

HeadlessLoop::HeadlessLoop() {
    auto clock = std::make_unique<ManualClock>();
    // Taken before the move, which leaves `clock` empty; the world then owns the clock.
    manualClock_ = clock.get();
    owned_ = std::make_unique<World>(std::move(clock));
    world_ = owned_.get();
}

HeadlessLoop::HeadlessLoop(World& world) : world_(&world) {}

void HeadlessLoop::Step(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        if (manualClock_) manualClock_->Advance(frameSeconds);
        world_->RunFrame(frameSeconds);
    }
}

void HeadlessLoop::StepSeconds(double seconds, double frameSeconds) {
    if (frameSeconds <= 0.0) return;
    // Adding 0.5 rounds to the nearest whole frame: 0.26 s in 0.1 s frames gives 2.6 + 0.5, cut to
    // 3. It also absorbs a quotient such as 59.9999.
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    Step(frames, frameSeconds);
}

void HeadlessLoop::RunRealTime(double seconds, double targetFrameSeconds) {
    const Clock& clock = world_->clock();
    const double start = clock.Now();
    double last = start;
    while (!Application::isQuitRequested() && (seconds < 0.0 || clock.Now() - start < seconds)) {
        const double frameEnd = last + targetFrameSeconds;
        while (clock.Now() < frameEnd && !manualClock_)
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(0.002, frameEnd - clock.Now())));
        if (manualClock_) manualClock_->Advance(targetFrameSeconds);
        const double now = clock.Now();
        world_->RunFrame(std::min(now - last, world_->time().maximumDeltaTime));
        // Stores the true time, not the capped one, so a long stall is dropped rather than caught
        // up: with a cap of 0.1, a 0.5 s gap advances the world by 0.1.
        last = now;
    }
    if (Application::isQuitRequested()) Application::RunQuitting();
}

} // namespace Engine
