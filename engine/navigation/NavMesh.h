#pragma once
// A baked navigation mesh and its Detour queries. Made by NavMeshBuilder.
#include <memory>
#include <optional>
#include <vector>

#include "base/math/Vector3.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace Engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners; // start first, on the mesh surface
    float Length() const;
};

class NavMesh {
public:
    // Takes ownership of a Detour mesh that already holds its tiles.
    NavMesh(dtNavMesh* mesh, float agentRadius, float agentHeight);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Partial when the target is not reachable: the path then ends at the
    // reachable point nearest to it. Invalid when either end is off the mesh.
    NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;
    // The nearest point of the mesh within `maxDistance` of `point`, or none.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;

    int tileCount() const;
    int polygonCount() const;

private:
    dtNavMesh* mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    float agentRadius_, agentHeight_;
};

} // namespace Engine
