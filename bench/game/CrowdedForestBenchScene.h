#pragma once
// What the crowded forest puts around the master's player: creatures (half
// chasing, half patrolling out of sight), bases of placed pieces, burning
// stations and filled storage boxes. The stations and boxes are network
// instantiations of the master (they sync their slots); the pieces and the
// creatures are copies of their templates, since a client owns at most 999
// instantiated objects in a room and the frame cost is theirs, not the
// network's.
#include <functional>
#include <vector>

#include "base/math/Vector3.h"

namespace Emberwild {
class SmeltingStation;
class LootObject;
namespace AI {
class AIBrain;
}
} // namespace Emberwild

namespace Emberwild::Bench {

// `count` cannibals on circles around `at`: the even ones 12 m away facing
// it, the odd ones 45-61 m away facing off.
std::vector<AI::AIBrain*> SpawnCreatures(int count, Engine::Vector3 at);
// Bases of foundations, two storeys of walls, floors and roofs on a grid,
// spread around `at`, until `count` pieces stand. `meanwhile` runs every
// few hundred pieces (the master must keep servicing its connection).
int PlaceBases(int count, Engine::Vector3 at, const std::function<void()>& meanwhile);
// Campfires and furnaces in a ring around `at`, alternating.
std::vector<SmeltingStation*> PlaceStations(int count, Engine::Vector3 at);
// Fuel and ore for minutes of burning.
void Refuel(const std::vector<SmeltingStation*>& stations);
std::vector<LootObject*> PlaceBoxes(int count, Engine::Vector3 at);
// Every slot of every box filled (the boxes must have started).
void FillBoxes(const std::vector<LootObject*>& boxes);

} // namespace Emberwild::Bench
