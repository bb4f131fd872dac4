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
    // Drops the mesh and bakes the scene with `settings` when a mesh is first
    // asked for, so a device whose agents never move (a room's guests) never
    // pays for the bake.
    void BakeWhenNeeded(const NavMeshBuildSettings& settings);
    void SetNavMesh(std::unique_ptr<NavMesh> mesh) {
        mesh_ = std::move(mesh);
        pendingBake_.reset();
    }
    const NavMesh* navMesh() const;

    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;

    static NavigationSystem* Current();

private:
    // The mesh is a cache of the scene: baking on demand changes no meaning.
    mutable std::unique_ptr<NavMesh> mesh_;
    mutable std::optional<NavMeshBuildSettings> pendingBake_;
};

} // namespace Engine
