/*
 * Orders goals by descending priority with NaN last; equal priorities, or two NaNs, put neither
 * goal first, as a strict ordering requires.
 */
#include "game/ai/planner/Goal.h"

#include <cmath>

namespace Emberwild::AI {

bool Goal::PlannedBefore(const Goal* a, const Goal* b) {
    const bool aNumber = !std::isnan(a->Priority()), bNumber = !std::isnan(b->Priority());
    if (aNumber != bNumber) return aNumber;
    return aNumber && a->Priority() > b->Priority();
}

} // namespace Emberwild::AI
