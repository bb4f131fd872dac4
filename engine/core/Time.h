#pragma once
// Clocks of the current world, in seconds. Inside FixedUpdate, time and
// deltaTime read the fixed-step values. All read 0 with no world.
namespace Engine {

class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale); // negative values are refused
    static float realtimeSinceStartup();
    static long long frameCount();
};

} // namespace Engine
