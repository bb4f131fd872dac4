#pragma once
// Drives a world with no window: N frames of a given duration (tests,
// deterministic), or frames paced by real time until a duration has passed
// or the application quits.
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace Engine {

class HeadlessLoop {
public:
    // Its own world on a manual clock: real time advances exactly by the
    // stepped frame durations, so real-time waits are deterministic too.
    HeadlessLoop();
    // Drives a world owned elsewhere.
    explicit HeadlessLoop(World& world);

    World& world() { return *world_; }
    // Null when the world runs on another clock.
    ManualClock* manualClock() { return manualClock_; }

    void Step(int frames = 1, double frameSeconds = 1.0 / 60.0);
    // Frames of `frameSeconds` until `seconds` of frame time have run.
    void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
    // Paces frames at `targetFrameSeconds` of real time, each frame as long
    // as it really took (capped at the world's maximumDeltaTime). Stops after
    // `seconds` (negative: never) or once Application::Quit was called; in
    // the latter case it runs the quitting callbacks.
    void RunRealTime(double seconds, double targetFrameSeconds = 1.0 / 60.0);

private:
    std::unique_ptr<World> owned_;
    World* world_;
    ManualClock* manualClock_ = nullptr;
};

} // namespace Engine
