#include "game/core/ProbabilityUtils.h"

#include <algorithm>
#include <numeric>

#include "engine/util/Random.h"

namespace Emberwild::ProbabilityUtils {

int RandomChoiceFollowingDistribution(const std::vector<float>& probabilities) {
    if (probabilities.empty()) return -1;
    std::vector<float> sums(probabilities.size());
    std::partial_sum(probabilities.begin(), probabilities.end(), sums.begin());
    const float draw = Engine::Random::Range(0.0f, sums.back());
    const auto found = std::lower_bound(sums.begin(), sums.end(), draw);
    // A draw of exactly the total with rounding past it still picks the last entry.
    return static_cast<int>(std::min<std::ptrdiff_t>(found - sums.begin(), std::ssize(sums) - 1));
}

} // namespace Emberwild::ProbabilityUtils
