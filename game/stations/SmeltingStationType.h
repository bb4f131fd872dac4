/*
 * Names the station kinds that select the matching inventory screen.
 */
#pragma once

namespace Emberwild {

enum class SmeltingStationType { Furnace = 0, Campfire = 1 };

} // namespace Emberwild
