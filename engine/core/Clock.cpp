/*
 * Supplies real time in fractional seconds from a clock that wall-clock adjustments cannot move
 * backwards.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace Engine {

double SteadyClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace Engine
