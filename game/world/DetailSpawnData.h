#pragma once
// Authoring data for scattering trees and rocks: weighted lists of
// templates with the offset and random rotation an authoring tool would
// apply. The game itself never places anything from it.
#include <string>
#include <vector>

#include "base/math/Vector3.h"

namespace Emberwild {

struct DetailSpawn {
    std::string Object;       // template path
    int SpawnProbability = 1; // weight
    Engine::Vector3 PositionOffset;
    Engine::Vector3 RandomRotation; // Euler degrees
};

class DetailSpawnData {
public:
    std::vector<DetailSpawn> m_TreeList;
    std::vector<DetailSpawn> m_RockList;

    // One entry picked by weight; null for an empty list.
    const DetailSpawn* GetTreePrefab() const { return Pick(m_TreeList); }
    const DetailSpawn* GetRockPrefab() const { return Pick(m_RockList); }
    static std::vector<float> GetSpawnProbabilities(const std::vector<DetailSpawn>& list);

private:
    static const DetailSpawn* Pick(const std::vector<DetailSpawn>& list);
};

} // namespace Emberwild
