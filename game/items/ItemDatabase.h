#pragma once
// Every item definition of the game, grouped in categories. Building the
// database numbers the items by their position in the flattened list
// (categories in order, items in order, from 0); saves and network messages
// carry these numbers, so content edits append rather than insert.
#include <memory>
#include <string>
#include <vector>

#include "game/items/ItemCategory.h"
#include "game/items/ItemPropertyDefinition.h"

namespace Emberwild {

using ItemDataPtr = std::shared_ptr<const ItemData>;

class ItemDatabase {
public:
    ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemProperty::Definition> itemProperties = {});

    // Each search takes the first match in database order; a failed one
    // returns false and clears the result.
    bool FindItemById(int id, ItemDataPtr& itemData) const;
    bool FindItemByName(const std::string& name, ItemDataPtr& itemData) const;
    // The recipe of the first item with this id, craftable or not.
    bool FindRecipeById(int id, const Recipe*& recipe) const;
    // The recipe of the first craftable item with this name.
    bool FindRecipeByName(const std::string& name, const Recipe*& recipe) const;

    std::vector<std::string> GetAllItemNames() const;
    int GetItemCount() const;
    const std::vector<ItemCategory>& Categories() const { return m_Categories; }
    const std::vector<ItemProperty::Definition>& ItemProperties() const { return m_ItemProperties; }

private:
    void AssignIds();

    std::vector<ItemCategory> m_Categories;
    std::vector<ItemProperty::Definition> m_ItemProperties;
};

} // namespace Emberwild
