/*
 * Derives the equipment places from the item database, so that a new place needs only a new
 * property there. From turns each property with the prefix into a place and collects the
 * categories of the items carrying it; Names runs From and keeps just the names.
 */
#include "content/screens/EquipmentPlaces.h"

#include <algorithm>
#include <string_view>

namespace Emberwild::Content {

namespace {

bool Carries(const ItemData& item, const std::string& property) {
    return std::any_of(item.PropertyValues().begin(), item.PropertyValues().end(),
                       [&](const auto& value) { return value && value->Name() == property; });
}

} // namespace

std::vector<EquipmentPlace> EquipmentPlaces::From(const ItemDatabase& database) {
    const std::string_view prefix = kPropertyPrefix;
    std::vector<EquipmentPlace> places;
    for (const ItemProperty::Definition& definition : database.ItemProperties()) {
        // A name that is the bare prefix is skipped too, as its place would have no name. "Worn On
        // Head" loses its first 8 characters and gives "Head".
        if (definition.Name().size() <= prefix.size() || !definition.Name().starts_with(prefix)) continue;
        EquipmentPlace place{definition.Name().substr(prefix.size()), definition.Name(), {}};
        // Each category is listed once however many of its items match; a property no item carries
        // leaves the list empty.
        for (const ItemCategory& category : database.Categories())
            for (const auto& item : category.Items())
                if (item && Carries(*item, definition.Name()) &&
                    std::find(place.RequiredCategories.begin(), place.RequiredCategories.end(), category.Name()) ==
                        place.RequiredCategories.end())
                    place.RequiredCategories.push_back(category.Name());
        places.push_back(std::move(place));
    }
    return places;
}

std::vector<std::string> EquipmentPlaces::Names(const ItemDatabase& database) {
    std::vector<std::string> names;
    for (EquipmentPlace& place : From(database)) names.push_back(std::move(place.Name));
    return names;
}

} // namespace Emberwild::Content
