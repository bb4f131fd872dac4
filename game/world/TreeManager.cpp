#include "game/world/TreeManager.h"

#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"
#include "game/world/MineableObject.h"

namespace Emberwild {

TreeCreator* TreeManager::GetTreeCreator(int prototypeIndex) {
    for (TreeCreator& creator : m_TreeCreators)
        if (creator.PrototypeIndex() == prototypeIndex) return &creator;
    return nullptr;
}

// The trees and the scene view come up together, before a joiner's buffered
// destroys are let in.
void TreeManager::Awake() {
    CreateTrees();
    m_Channel.Open(kSceneViewId, "TreeManager", m_Trees.size(), [this](int index) { FellLocally(index); });
}

void TreeManager::OnDestroy() {
    m_Channel.Close();
    RestoreTerrain();
}

void TreeManager::CreateTrees() {
    if (!m_Terrain || !m_Terrain->terrainData()) return;
    m_InitialTrees = m_Terrain->terrainData()->treeInstances();
    m_Trees.clear();
    m_Trees.reserve(m_InitialTrees.size());
    for (std::size_t i = 0; i < m_InitialTrees.size(); ++i) {
        TreeCreator* creator = GetTreeCreator(m_InitialTrees[i].prototypeIndex);
        // An instance no creator replaces keeps its place, so indices agree between clients.
        MineableObject* tree =
            creator ? creator->CreateTree(*this, *m_Terrain, m_InitialTrees[i], static_cast<int>(i)) : nullptr;
        m_Trees.emplace_back(tree);
    }
}

void TreeManager::SendFelled(int treeIndex) { m_Channel.Send(treeIndex); }

void TreeManager::FellLocally(int treeIndex) {
    if (MineableObject* tree = m_Trees[static_cast<std::size_t>(treeIndex)].Get()) tree->DestroyObjectRPC();
    HideInstance(treeIndex);
}

void TreeManager::HideInstance(int treeIndex) {
    if (!m_Terrain || !m_Terrain->terrainData()) return;
    Engine::TerrainData& data = *m_Terrain->terrainData();
    if (static_cast<std::size_t>(treeIndex) >= data.treeInstances().size()) return;
    Engine::TreeInstance instance = data.treeInstances()[static_cast<std::size_t>(treeIndex)];
    instance.widthScale = instance.heightScale = 0.0f;
    data.SetTreeInstance(static_cast<std::size_t>(treeIndex), instance);
}

// The painted trees are the terrain's data, which outlives the scene.
void TreeManager::RestoreTerrain() {
    if (m_Terrain && m_Terrain->terrainData() && !m_InitialTrees.empty())
        m_Terrain->terrainData()->SetTreeInstances(m_InitialTrees);
}

} // namespace Emberwild
