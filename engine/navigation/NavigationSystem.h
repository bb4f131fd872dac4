#pragma once
// The scene's navigation mesh. Bake it from the static colliders and terrains
// of the scene (BakeScene) or hand it one; NavMeshAgents steer on it.
// Add one per world: world.AddSystem<NavigationSystem>().
#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Engine {

class NavigationSystem : public EngineSystem {
public:
    // Bakes from every enabled, non-trigger collider without a body (boxes,
    // spheres and capsules by their bounds, meshes, terrains). False when
    // there was nothing walkable; the previous mesh is kept then.
    bool BakeScene(const NavMeshBuildSettings& settings = {});
    void SetNavMesh(std::unique_ptr<NavMesh> mesh) { mesh_ = std::move(mesh); }
    const NavMesh* navMesh() const { return mesh_.get(); }

    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;

    static NavigationSystem* Current();

private:
    std::unique_ptr<NavMesh> mesh_;
};

} // namespace Engine
