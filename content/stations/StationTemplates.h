#pragma once
// The placeable stations ("Placement/Campfire", "Placement/Furnace",
// "Placement/Anvil", "Placement/Storage Box") and the world's loot crate
// ("Loot/Crate", 8 slots, a lid, not saved: a random item, then a Water
// Bottle, Canned Beans and a Bandage).
namespace Emberwild::Content {

void RegisterStationTemplates();

} // namespace Emberwild::Content
