#pragma once
// The guard on statistics that can arrive from outside the rules (network
// messages, saves): a non-finite value is refused with a warning (the
// statistic keeps its value) and one outside 0..100 is clamped with a warning.
#include <string_view>

namespace Emberwild {

float FilterStatValue(std::string_view statName, float lastValue, float newValue);

} // namespace Emberwild
