#pragma once
// Weighted random picks.
#include <vector>

namespace Emberwild::ProbabilityUtils {

// The index of one weight, picked with a chance proportional to it: the
// first running sum not below a uniform draw from 0 to the total (both
// included). -1 for an empty list.
int RandomChoiceFollowingDistribution(const std::vector<float>& probabilities);

} // namespace Emberwild::ProbabilityUtils
