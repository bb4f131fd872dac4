#pragma once
// The forest's terrain data: heights from the engine's gradient noise with
// hills, a rim of higher ground, a lake basin and flat clearings at the
// spawn points; painted grass, dirt, rock and sand; a few thousand trees.
#include <memory>

#include "base/math/Vector3.h"

namespace Engine {
class TerrainData;
}

namespace Emberwild::Content {

enum ForestLayer { Grass = 0, Dirt = 1, Rock = 2, Sand = 3, LayerCount = 4 };

// Height in metres of the designed surface at a world point (x, z).
float ForestHeight(float x, float z);
std::shared_ptr<Engine::TerrainData> BuildForestTerrain();
// World position of the terrain's lowest corner.
Engine::Vector3 ForestTerrainOrigin();

} // namespace Emberwild::Content
