#pragma once
// An item drop with an amount range: what a gathered tree or rock gives per
// hit, weighted by its spawn chance among its neighbours.
#include <string>

namespace Emberwild {

class LootItem {
public:
    std::string m_ItemName;
    float m_SpawnChance = 1.0f; // weight among the other entries, read by the caller
    int m_MinAmount = 1;
    int m_MaxAmount = 2; // excluded, unless equal to the minimum

    const std::string& ItemName() const { return m_ItemName; }
    float SpawnChance() const { return m_SpawnChance; }

    // Adds ceil(r × amountFactor) of the item to the player's "Inventory",
    // r a whole number from the minimum up to (not including) the maximum.
    // `added` is how many the inventory took.
    void AddToInventory(int& added, float amountFactor) const;
};

} // namespace Emberwild
