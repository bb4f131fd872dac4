#pragma once
// What the inventory screen shows. The numbers are fixed (there is no 5).
namespace Emberwild {

enum class InventoryState { Closed = 0, Normal = 1, Loot = 2, Furnace = 3, Anvil = 4, Campfire = 6 };

} // namespace Emberwild
