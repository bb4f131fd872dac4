#pragma once
// What crafting one item takes: a duration and its ingredients.
#include <vector>

#include "game/items/RequiredItem.h"

namespace Emberwild {

class Recipe {
public:
    Recipe() = default;
    Recipe(int duration, std::vector<RequiredItem> requiredItems)
        : m_Duration(duration), m_RequiredItems(std::move(requiredItems)) {}
    int Duration() const { return m_Duration; } // seconds
    const std::vector<RequiredItem>& RequiredItems() const { return m_RequiredItems; }

private:
    int m_Duration = 1;
    std::vector<RequiredItem> m_RequiredItems;
};

} // namespace Emberwild
