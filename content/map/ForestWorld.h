#pragma once
// The forest's physical world: the terrain with its collider and its drawn
// surface, the lake's water, trees and rocks with colliders, and the
// climbing tower with its ladder.
#include "engine/navigation/NavMeshBuilder.h"

namespace Emberwild::Content {

// Trees nearer than this to a spawn point are drawn; all have colliders.
inline constexpr float kTreeDrawRadius = 130.0f;

void BuildForestWorld();
// How creatures' navigation is baked here: half-metre cells, and the lake
// bed below the water left out so nothing walks into the lake.
Engine::NavMeshBuildSettings ForestNavigation();

} // namespace Emberwild::Content
