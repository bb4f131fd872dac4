#pragma once
// The state file's view of the world and of what the player carries:
//   world    {time, time_state, felled {trees, rocks}, objects [{kind, name, position, ...}]}
//            kinds: pickup {amount, durability, mine}, mineable {index, health; within 60 m
//            of the player}, lamp {state, mode}, sleeping_bag {owner_id, registered}
//   notices  every text pushed to the message display
//   player   adds held (item name or null), alive and last_sleep_position
#include <nlohmann/json.hpp>

namespace Emberwild {
class PlayerEventHandler;
}

namespace Emberwild::Driver {

nlohmann::json WorldStateJson();
nlohmann::json NoticesJson();
void AddCarriedState(const PlayerEventHandler& hub, nlohmann::json& player);

} // namespace Emberwild::Driver
