#pragma once
// The items a player's character can hold, by held index: the index the
// third-person weapon messages carry, so append only.
#include <array>
#include <string_view>

namespace Emberwild::Content {

inline constexpr std::array<std::string_view, 10> kHeldItems = {
    "Stone Axe",       "Iron Axe", "Stone Pickaxe", "Iron Pickaxe", "Machete",
    "Building Hammer", "Torch",    "Bow",           "Spear",        "Pistol"};

// -1 for an item no character holds in view.
constexpr int HeldIndex(std::string_view itemName) {
    for (std::size_t i = 0; i < kHeldItems.size(); ++i)
        if (kHeldItems[i] == itemName) return static_cast<int>(i);
    return -1;
}

} // namespace Emberwild::Content
