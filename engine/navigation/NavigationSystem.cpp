/*
 * Turns the scene's colliders into boxes, triangles and heightfields for the mesh builder and
 * answers position and path queries on the resulting mesh. A bake runs at once through BakeScene
 * or stays pending after BakeWhenNeeded. Both queries fetch the mesh through navMesh(), which runs
 * a pending bake first, so the first query bears its cost. Without a mesh the queries give an
 * empty result.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace Engine {

namespace {

Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// AddBox takes a world centre, half extents and a rotation, hence the halving of the box size. A
// collider of a type not tested here adds nothing.
void AddCollider(NavMeshBuildInput& in, Collider& c) {
    const Transform& t = c.transform();
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        in.AddBox(t.TransformPoint(box->center()), Vector3::Scale(box->size(), AbsScale(t)) * 0.5f, t.rotation());
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        const Vector3 s = AbsScale(t);
        // The largest axis scale makes the box enclose the sphere: radius 0.5 under scale (1, 2,
        // 3) gives half extents of 1.5.
        const float r = sphere->radius() * std::max({s.x, s.y, s.z});
        in.AddBox(t.TransformPoint(sphere->center()), {r, r, r}, t.rotation());
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        Vector3 half{capsule->radius(), capsule->radius(), capsule->radius()};
        // The half length never drops below the radius: radius 0.5 with height 2 gives 1 along the
        // axis, with height 0.6 it gives 0.5. The index relies on direction() staying within 0 to
        // 2.
        half[capsule->direction()] = std::max(capsule->radius(), capsule->height() * 0.5f);
        in.AddBox(t.TransformPoint(capsule->center()), Vector3::Scale(half, AbsScale(t)), t.rotation());
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        std::vector<Vector3> world;
        for (Vector3 v : mesh->vertices()) world.push_back(t.TransformPoint(v));
        in.AddTriangles(world, mesh->indices());
    } else if (auto* terrain = dynamic_cast<TerrainCollider*>(&c)) {
        if (terrain->terrainData()) in.AddHeightfield(*terrain->terrainData(), t.position());
    }
}

} // namespace

NavigationSystem* NavigationSystem::Current() { return World::Get<NavigationSystem>(); }

// A second call before any query only replaces the settings, so one bake runs with the latest
// ones.
void NavigationSystem::BakeWhenNeeded(const NavMeshBuildSettings& settings) {
    mesh_.reset();
    pendingBake_ = settings;
}

const NavMesh* NavigationSystem::navMesh() const {
    if (pendingBake_) {
        // Copied out because BakeScene resets pendingBake_ while still reading its settings by
        // reference. Clearing it before the bake also means a failed bake is not repeated by every
        // later query.
        const NavMeshBuildSettings settings = *pendingBake_;
        pendingBake_.reset();
        const_cast<NavigationSystem*>(this)->BakeScene(settings);
    }
    return mesh_.get();
}

bool NavigationSystem::BakeScene(const NavMeshBuildSettings& settings) {
    pendingBake_.reset();
    NavMeshBuildInput in;
    for (Collider* c : GameObject::FindObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody()) continue;
        if (dynamic_cast<CharacterController*>(c)) continue;
        AddCollider(in, *c);
    }
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::Build(in, settings);
    if (!mesh) return false;
    mesh_ = std::move(mesh);
    return true;
}

std::optional<Vector3> NavigationSystem::SamplePosition(Vector3 point, float maxDistance) const {
    const NavMesh* mesh = navMesh();
    return mesh ? mesh->SamplePosition(point, maxDistance) : std::nullopt;
}

NavMeshPath NavigationSystem::CalculatePath(Vector3 from, Vector3 to) const {
    const NavMesh* mesh = navMesh();
    return mesh ? mesh->CalculatePath(from, to) : NavMeshPath{};
}

} // namespace Engine
