#pragma once
// Bakes a navigation mesh with Recast, tile by tile, from world-space triangles.
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/navigation/NavMesh.h"

namespace Engine {

// Ground no agent may walk: whatever lies inside a convex outline (x and z
// of each point; y is ignored) between two heights. A lake bed below the
// water is one.
struct NavMeshVolume {
    std::vector<Vector3> outline; // convex, in order, at least 3 points
    float minHeight = -1e6f;      // metres
    float maxHeight = 0.0f;       // metres
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;            // metres kept from walls
    float agentHeight = 2.0f;            // metres of clearance needed
    float agentClimb = 0.4f;             // metres of ledge the agent steps up
    float agentSlope = 45.0f;            // degrees of the steepest walkable ground
    float cellSize = 0.0f;               // metres; 0 = agentRadius / 2
    float cellHeight = 0.0f;             // metres; 0 = cellSize / 2
    int tileSize = 128;                  // cells per tile side
    float minRegionArea = 2.0f;          // square metres; smaller islands are dropped
    float maxEdgeLength = 12.0f;         // metres
    float maxSimplificationError = 1.3f; // cells
    std::vector<NavMeshVolume> excluded; // left out of the mesh
};

class NavMeshBuilder {
public:
    // Null (logged) when the input is empty or Recast or Detour refuse it.
    static std::unique_ptr<NavMesh> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings = {});
};

} // namespace Engine
