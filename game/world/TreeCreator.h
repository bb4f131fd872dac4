#pragma once
// Replaces the painted trees of one terrain prototype with real, gatherable
// ones, and hides a painted tree when its real one is felled.
#include <string>

#include "base/math/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/terrain/TerrainData.h"

namespace Engine {
class Terrain;
}

namespace Emberwild {

class MineableObject;
class TreeManager;

class TreeCreator {
public:
    int m_PrototypeIndex = 0;
    std::string m_Prefab; // registered template path; its root carries the MineableObject
    Engine::Vector3 m_PositionOffset;
    Engine::Vector3 m_RotationOffset; // Euler degrees; the instance's own rotation and scale are not used
    Engine::Ref<TreeManager> treeManager;

    int PrototypeIndex() const { return m_PrototypeIndex; }

    // The new tree at the instance's place, or null (logged) without a prefab.
    // Trees stay scene roots: a static collider under a parent has its world
    // pose rebuilt through the chain on every physics step, which thousands
    // of trees would pay for every frame.
    MineableObject* CreateTree(TreeManager& manager, Engine::Terrain& terrain, const Engine::TreeInstance& treeInstance,
                               int treeIndex);
    void On_TreeDestroyed(Engine::Terrain& terrain, Engine::TreeInstance treeInstance, int treeIndex);
};

} // namespace Emberwild
