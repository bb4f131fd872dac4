#pragma once
// The building templates, registered at "Placement/<name>": the pieces of the
// building screen (foundations, walls, doorway, door, window, floor, pillar,
// stairs, roof) with their sockets, and the free-standing placeables held
// items put down (campfire, furnace, anvil, storage box, sleeping bag, lamp).
// Costs come from the items' recipes. Registering twice changes nothing.
#include <string>
#include <vector>

namespace Emberwild {
class ItemDatabase;
}

namespace Emberwild::Content {

struct BuildingCategoryEntry {
    std::string name;                // "Foundations", ...
    std::vector<std::string> pieces; // piece names, as on the buttons
};

// The building screen's categories in ring order; index 0 is "None".
const std::vector<BuildingCategoryEntry>& BuildingCategories();
const std::vector<std::string>& PlaceableNames();

void RegisterBuildingTemplates(const ItemDatabase& database);

} // namespace Emberwild::Content
