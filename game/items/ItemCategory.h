/*
 * Holds a category's name and its items by shared pointer; the list cannot be changed from
 * outside, but the items can, which is how ItemDatabase numbers them through Items().
 */
#pragma once
// A named group of item definitions, in display order.
#include <memory>
#include <string>
#include <vector>

#include "game/items/ItemData.h"

namespace Emberwild {

class ItemCategory {
public:
    ItemCategory() = default;
    ItemCategory(std::string name, std::vector<std::shared_ptr<ItemData>> items)
        : m_Name(std::move(name)), m_Items(std::move(items)) {}
    const std::string& Name() const { return m_Name; }
    const std::vector<std::shared_ptr<ItemData>>& Items() const { return m_Items; }

private:
    std::string m_Name;
    std::vector<std::shared_ptr<ItemData>> m_Items;
};

} // namespace Emberwild
