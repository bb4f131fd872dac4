#pragma once
// The loot crates of the forest: 6 m ahead of each spawn point (2 m to its
// left, clear of the way ahead) and on the tower roof, network-instantiated by the master when the map starts, so
// late joiners get them (and their contents) from the room.
#include <vector>

#include "base/math/Vector3.h"

namespace Emberwild::Content {

std::vector<Engine::Vector3> CratePositions();
void BuildCrateSpawner();

} // namespace Emberwild::Content
