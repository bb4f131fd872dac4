/*
 * Reads the clocks of the current world, looked up anew on each call, and narrows seconds from
 * double to float. The setters write to the same TimeState from which World computes its frames
 * and fixed steps, and refuse values it could not advance by.
 */
#include "engine/core/Time.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

const TimeState* State() {
    World* w = World::Current();
    return w ? &w->time() : nullptr;
}

} // namespace

float Time::time() {
    const TimeState* s = State();
    if (!s) return 0.0f;
    // In a first frame of 0.05 s with 0.02 s steps, FixedUpdate reads 0.02 and then 0.04, while
    // Update reads 0.05.
    return static_cast<float>(s->inFixedStep ? s->fixedTime : s->time);
}

float Time::deltaTime() {
    const TimeState* s = State();
    if (!s) return 0.0f;
    return static_cast<float>(s->inFixedStep ? s->fixedDeltaTime : s->deltaTime);
}

float Time::unscaledTime() {
    const TimeState* s = State();
    return s ? static_cast<float>(s->unscaledTime) : 0.0f;
}

float Time::unscaledDeltaTime() {
    const TimeState* s = State();
    return s ? static_cast<float>(s->unscaledDeltaTime) : 0.0f;
}

float Time::fixedTime() {
    const TimeState* s = State();
    return s ? static_cast<float>(s->fixedTime) : 0.0f;
}

float Time::fixedDeltaTime() {
    const TimeState* s = State();
    return s ? static_cast<float>(s->fixedDeltaTime) : 0.0f;
}

void Time::SetFixedDeltaTime(float seconds) {
    World* w = World::Current();
    if (!w) return;
    // Negated so that NaN, for which the comparison is false, is refused as well.
    if (!(seconds > 0.0f)) {
        Log::Error("[Time] - fixedDeltaTime must be positive, got " + std::to_string(seconds));
        return;
    }
    // World reads the step length once before its loop, so a change made in FixedUpdate alters the
    // steps from the next frame on.
    w->time().fixedDeltaTime = seconds;
}

float Time::timeScale() {
    const TimeState* s = State();
    // Reads 1 with no world, the factor that leaves time unchanged.
    return s ? static_cast<float>(s->timeScale) : 1.0f;
}

void Time::SetTimeScale(float scale) {
    World* w = World::Current();
    if (!w) return;
    if (!(scale >= 0.0f)) {
        Log::Error("[Time] - timeScale must be 0 or more, got " + std::to_string(scale));
        return;
    }
    w->time().timeScale = scale;
}

float Time::realtimeSinceStartup() {
    World* w = World::Current();
    return w ? static_cast<float>(w->realtimeSinceStartup()) : 0.0f;
}

long long Time::frameCount() {
    const TimeState* s = State();
    return s ? s->frameCount : 0;
}

} // namespace Engine
