#pragma once
// Turns the terrain's painted trees into gatherable ones when the map is
// built. `m_Trees` follows the terrain's instance order, one entry per
// instance (empty where no creator replaced it), so an index means the same
// tree on every client.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/terrain/TerrainData.h"
#include "game/world/DestroyChannel.h"
#include "game/world/TreeCreator.h"

namespace Engine {
class Terrain;
}

namespace Emberwild {

class TreeManager : public Engine::Component {
public:
    static constexpr Net::ViewId kSceneViewId = 3;

    std::vector<TreeCreator> m_TreeCreators;
    Engine::Ref<Engine::Terrain> m_Terrain;

    // The first creator for the prototype, or null.
    TreeCreator* GetTreeCreator(int prototypeIndex);
    const std::vector<Engine::Ref<MineableObject>>& Trees() const { return m_Trees; }
    // Indices of the trees felled in this room, ascending.
    const std::set<int>& Felled() const { return m_Channel.handled(); }

    // A felled tree: hidden on the terrain and sent to the others, buffered.
    void SendFelled(int treeIndex);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { RestoreTerrain(); }

private:
    void CreateTrees();
    void FellLocally(int treeIndex);
    void HideInstance(int treeIndex);
    void RestoreTerrain();

    std::vector<Engine::Ref<MineableObject>> m_Trees;
    std::vector<Engine::TreeInstance> m_InitialTrees;
    DestroyChannel m_Channel;
};

} // namespace Emberwild
