#pragma once
// The clocks of one world, read through Time.
namespace Engine {

struct TimeState {
    double time = 0.0; // game seconds at the start of this frame
    double unscaledTime = 0.0;
    double deltaTime = 0.0;              // game seconds of this frame (scaled)
    double unscaledDeltaTime = 0.0;      // real seconds of this frame
    double fixedTime = 0.0;              // game seconds at the current fixed step
    double fixedDeltaTime = 0.02;        // seconds per fixed step
    double timeScale = 1.0;              // 0 freezes game time
    double maximumDeltaTime = 1.0 / 3.0; // longest frame the game advances by, seconds
    int maxFixedStepsPerFrame = 8;       // fixed-step debt beyond this is dropped
    double fixedAccumulator = 0.0;
    long long frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedStep = false;
    double realtimeOrigin = 0.0; // clock reading at world creation
};

} // namespace Engine
