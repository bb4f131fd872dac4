/*
 * Builds an item definition or a durability value in a single call. A definition from MakeItem has
 * not been given its place in a database, so a test puts it into an ItemCategory or calls SetId
 * when the id matters.
 */
#pragma once
// Small hand-made definitions for the item tests.
#include <memory>
#include <string>
#include <vector>

#include "game/items/ItemDatabase.h"

namespace Emberwild::Testing {

inline std::shared_ptr<ItemData> MakeItem(std::string name, int stackSize = 1, ItemProperty::ValueList properties = {},
                                          std::vector<std::string> descriptions = {}) {
    ItemDataDef def;
    def.Name = std::move(name);
    // Copied from def.Name, because the name parameter has already been moved from at this point.
    def.DisplayName = def.Name;
    def.WorldObject = def.Name;
    def.StackSize = stackSize;
    def.PropertyValues = std::move(properties);
    def.Descriptions = std::move(descriptions);
    return std::make_shared<ItemData>(std::move(def));
}

inline std::shared_ptr<ItemProperty::Value> Durability(float current, float maximum) {
    return ItemProperty::Value::Make("Durability", ItemProperty::Type::Float, ItemProperty::Float(current, maximum));
}

} // namespace Emberwild::Testing
