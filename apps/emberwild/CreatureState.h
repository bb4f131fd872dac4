#pragma once
// The state-file keys of the creatures' minds:
//   world.objects kind "creature" also: template, yaw, mine, goal, action,
//     movement (Idle/Walking/Running), animator {Walk, Run, Eat}, hungry,
//     last_fed, targets (still in range), visible, group (spawn group or null)
//   world.gunshot: {position} of the last shot, or null
//   world.spawn_groups: [{name, position, mode, alive, max, next_spawn}]
#include <nlohmann/json.hpp>

namespace Emberwild {
class EntityEventHandler;
}

namespace Emberwild::Driver {

void AddCreatureMind(nlohmann::json& creature, const EntityEventHandler& hub);
void AddCreatureWorldState(nlohmann::json& world);

} // namespace Emberwild::Driver
