/*
 * Spawns a gatherable prefab in the place of one painted terrain tree and reports its felling.
 * TreeManager calls CreateTree with the instance's index, and the Destroyed listener later hands
 * that index to On_TreeDestroyed. There the painted instance is hidden and the manager is told
 * which tree fell.
 */
#include "game/world/TreeCreator.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/terrain/Terrain.h"
#include "game/core/ComponentDelegate.h"
#include "game/world/MineableObject.h"
#include "game/world/TreeManager.h"

using namespace Engine;

namespace Emberwild {

MineableObject* TreeCreator::CreateTree(TreeManager& manager, Terrain& terrain, const TreeInstance& treeInstance,
                                        int treeIndex) {
    if (m_Prefab.empty() || !Templates::Has(m_Prefab)) {
        Log::Error("[TreeCreator] - This tree creator has no tree prefab assigned! | Prototype Index: " +
                   std::to_string(m_PrototypeIndex));
        return nullptr;
    }
    const Vector3 size = terrain.terrainData() ? terrain.terrainData()->size() : Vector3::Zero();
    // Positions are scaled by the terrain size: x = 0.5 on a terrain 1000 wide lands 500 from its
    // origin. Without terrain data the size is zero, leaving only the terrain's position and the
    // offset.
    const Vector3 local{treeInstance.position.x * size.x, treeInstance.position.y * size.y,
                        treeInstance.position.z * size.z};
    GameObject* tree = Templates::Instantiate(m_Prefab, terrain.GetPosition() + local + m_PositionOffset,
                                              Quaternion::Euler(m_RotationOffset));
    MineableObject* mineable = tree ? tree->GetComponent<MineableObject>() : nullptr;
    if (!mineable) {
        Log::Error("[TreeCreator] - The tree prefab '" + m_Prefab + "' has no MineableObject on its root");
        if (tree) Object::Destroy(tree);
        return nullptr;
    }
    treeManager = &manager;
    const Ref<Terrain> terrainRef(&terrain);
    const Ref<TreeManager> managerRef(&manager);
    // The listener holds Refs and finds the creator again by prototype, so it keeps no raw pointer
    // into the manager's creator list and does nothing once the terrain or manager is gone.
    mineable->Destroyed.AddListener(BindTo<void()>(mineable, 1, [terrainRef, managerRef, treeInstance, treeIndex] {
        if (!terrainRef || !managerRef) return;
        if (TreeCreator* creator = managerRef->GetTreeCreator(treeInstance.prototypeIndex))
            creator->On_TreeDestroyed(*terrainRef, treeInstance, treeIndex);
    }));
    return mineable;
}

void TreeCreator::On_TreeDestroyed(Terrain& terrain, TreeInstance treeInstance, int treeIndex) {
    // Zero scale hides the painted tree while its entry stays in the list, so the indices of the
    // other trees do not shift.
    treeInstance.widthScale = 0.0f;
    treeInstance.heightScale = 0.0f;
    if (terrain.terrainData())
        terrain.terrainData()->SetTreeInstance(static_cast<std::size_t>(treeIndex), treeInstance);
    if (treeManager) treeManager->SendFelled(treeIndex);
}

} // namespace Emberwild
