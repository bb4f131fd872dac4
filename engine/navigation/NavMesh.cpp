/*
 * Answers path and nearest-point questions on a Detour mesh. CalculatePath snaps both ends to
 * polygons, searches a corridor of polygons between them and pulls it straight into corners;
 * SamplePosition does the snapping alone. The methods are const but share one query object whose
 * node pool each path search overwrites, so two searches on one NavMesh must not run at the same
 * time.
 */
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Sizes the stack buffers of CalculatePath. A longer corridor is cut off at this count, so it ends
// short of the target and the path is reported as partial.
constexpr int kMaxPathPolys = 1024;
// When a search uses up these nodes, Detour returns the best corridor found so far, which also
// ends as a partial path.
constexpr int kMaxQueryNodes = 8192;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

float NavMeshPath::Length() const {
    float len = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) len += Vector3::Distance(corners[i - 1], corners[i]);
    return len;
}

NavMesh::NavMesh(dtNavMesh* mesh, float agentRadius, float agentHeight)
    : mesh_(mesh),
      query_(dtAllocNavMeshQuery(), &dtFreeNavMeshQuery),
      agentRadius_(agentRadius),
      agentHeight_(agentHeight) {
    if (dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) Log::Error("NavMesh: the path query could not start");
}

NavMesh::~NavMesh() {
    // The query points into the mesh and has to go first. Left to member destruction, it would
    // outlive the mesh freed here.
    query_.reset();
    dtFreeNavMesh(mesh_);
}

NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) const {
    NavMeshPath path;
    if (!Finite(from) || !Finite(to)) return path;
    dtQueryFilter filter;
    // Half extents of the search box. A radius of 0.5 and a height of 2 look 2 m to each side and
    // 2 m up and down.
    const float ext[3] = {agentRadius_ * 4.0f, agentHeight_, agentRadius_ * 4.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(&from.x, ext, &filter, &startRef, start);
    query_->findNearestPoly(&to.x, ext, &filter, &endRef, end);
    if (!startRef || !endRef) return path;
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys)) ||
        polyCount == 0)
        return path;
    float target[3] = {end[0], end[1], end[2]};
    path.status = NavMeshPathStatus::PathComplete;
    if (polys[polyCount - 1] != endRef) {
        path.status = NavMeshPathStatus::PathPartial;
        // The straight path needs an end inside the corridor, so the target moves to the closest
        // point of the last polygon reached.
        query_->closestPointOnPoly(polys[polyCount - 1], end, target, nullptr);
    }
    float straight[kMaxPathPolys * 3];
    int count = 0;
    query_->findStraightPath(start, target, polys, polyCount, straight, nullptr, nullptr, &count, kMaxPathPolys);
    for (int i = 0; i < count; ++i) path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    if (path.corners.empty()) path.status = NavMeshPathStatus::PathInvalid;
    return path;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) const {
    if (!Finite(point) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    dtQueryFilter filter;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return std::nullopt;
    const Vector3 found{nearest[0], nearest[1], nearest[2]};
    // The search box is a cube, so it can turn up points beyond maxDistance: for 2 m its corners
    // are about 3.46 m away. This check cuts the result down to a sphere.
    if (Vector3::Distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

int NavMesh::tileCount() const {
    int n = 0;
    // The pointer to const selects the public getTile; the overload for a non-const mesh is
    // private in Detour. Slots without a header hold no tile.
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (m->getTile(i)->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t->header) n += t->header->polyCount;
    return n;
}

} // namespace Engine
