/*
 * Draws an entry by turning the list's probabilities into weights and using the drawn index on the
 * same list.
 */
#include "game/world/DetailSpawnData.h"

#include "game/core/ProbabilityUtils.h"

namespace Emberwild {

std::vector<float> DetailSpawnData::GetSpawnProbabilities(const std::vector<DetailSpawn>& list) {
    std::vector<float> weights;
    for (const DetailSpawn& spawn : list) weights.push_back(static_cast<float>(spawn.SpawnProbability));
    return weights;
}

const DetailSpawn* DetailSpawnData::Pick(const std::vector<DetailSpawn>& list) {
    const int index = ProbabilityUtils::RandomChoiceFollowingDistribution(GetSpawnProbabilities(list));
    // The result points into the list, so changing the list can leave it dangling.
    return index < 0 ? nullptr : &list[static_cast<std::size_t>(index)];
}

} // namespace Emberwild
