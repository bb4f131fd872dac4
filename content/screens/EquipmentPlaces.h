#pragma once
// The equipment collections the item database defines: one per property
// named "Worn On <place>", in the database's property order. A place's slot
// requires that property and the categories of the items that carry it.
#include <string>
#include <vector>

#include "game/items/ItemDatabase.h"

namespace Emberwild::Content {

struct EquipmentPlace {
    std::string Name;                            // the collection name, e.g. "Head"
    std::string RequiredProperty;                // "Worn On Head"
    std::vector<std::string> RequiredCategories; // categories of the items that carry it
};

class EquipmentPlaces {
public:
    static constexpr const char* kPropertyPrefix = "Worn On ";

    static std::vector<EquipmentPlace> From(const ItemDatabase& database);
    static std::vector<std::string> Names(const ItemDatabase& database);
};

} // namespace Emberwild::Content
