/*
 * Sums seconds and calls per type; the first Add creates a zeroed entry.
 */
#include "engine/core/FrameTimings.h"

namespace Engine {

void FrameTimings::Add(std::type_index who, double seconds) {
    Entry& e = entries_[who];
    e.seconds += seconds;
    ++e.calls;
}

} // namespace Engine
