#pragma once
// The state-file keys of hurting, dying and surfaces:
//   player: view {position, pitch, yaw} (positive pitch looks down),
//           surface (the surface under the feet, or null), weapon {id, aim}
//   world.objects: {kind "creature", name, position, health, alive, ragdoll, lootable}
//   sounds: [{clip, source, kind, position}] every sound played
//   net.sent: [{view, method, target, actor, args}] every call the client sent
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace Emberwild::Driver {

// Starts recording the calls the world's client sends (call once after setting up the game).
void WatchSentRpcs(Engine::World& world);
void AddCombatPlayerState(nlohmann::json& player);
void AddCombatState(nlohmann::json& state);

} // namespace Emberwild::Driver
