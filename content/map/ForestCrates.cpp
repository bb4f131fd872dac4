#include "content/map/ForestCrates.h"

#include "content/map/ForestLayout.h"
#include "content/map/ForestTerrain.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

class CrateSpawner : public Component {
public:
    void Start() override {
        Net::NetworkClient* client = NetworkService::Client();
        if (!client || !client->InRoom() || !client->IsMasterClient()) return;
        for (Vector3 p : CratePositions()) client->Instantiate("Loot/Crate", p, Quaternion::Identity());
    }
};

} // namespace

std::vector<Vector3> CratePositions() {
    std::vector<Vector3> positions;
    for (Vector3 p : ForestLayout::kSpawnPoints) {
        // Spawn points face +Z; the crate stands 6 m ahead and 2 m to the left,
        // out of the lane a player walks first.
        p.z += 6.0f;
        p.x -= 2.0f;
        p.y = ForestHeight(p.x, p.z);
        positions.push_back(p);
    }
    const Vector3 tower = ForestLayout::kTowerCentre;
    positions.push_back({tower.x, ForestHeight(tower.x, tower.z) + ForestLayout::kTowerSize.y, tower.z});
    return positions;
}

void BuildCrateSpawner() { GameObject::Create("Crate Spawner")->AddComponent<CrateSpawner>(); }

} // namespace Emberwild::Content
