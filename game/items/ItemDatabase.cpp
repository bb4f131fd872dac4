/*
 * Owns the item categories and answers lookups by scanning them in order, so the cost of a search
 * grows with the number of items. The constructor numbers the items before a search can run, and
 * search by id relies on those numbers. The items are shared objects, so ids and category names
 * are written into the very definitions the caller passed in.
 */
#include "game/items/ItemDatabase.h"

namespace Emberwild {

ItemDatabase::ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemProperty::Definition> itemProperties)
    : m_Categories(std::move(categories)), m_ItemProperties(std::move(itemProperties)) {
    AssignIds();
}

void ItemDatabase::AssignIds() {
    int id = 0;
    for (const ItemCategory& category : m_Categories)
        for (const auto& item : category.Items()) {
            // A null entry uses up no number: an item, a null and another item get ids 0 and 1.
            if (!item) continue;
            item->SetId(id++);
            item->SetCategory(category.Name());
        }
}

namespace {

template <class Match> ItemDataPtr FindFirst(const std::vector<ItemCategory>& categories, Match match) {
    for (const ItemCategory& category : categories)
        for (const auto& item : category.Items())
            if (item && match(*item)) return item;
    return nullptr;
}

} // namespace

bool ItemDatabase::FindItemById(int id, ItemDataPtr& itemData) const {
    itemData = FindFirst(m_Categories, [id](const ItemData& item) { return item.Id() == id; });
    return itemData != nullptr;
}

bool ItemDatabase::FindItemByName(const std::string& name, ItemDataPtr& itemData) const {
    itemData = FindFirst(m_Categories, [&name](const ItemData& item) { return item.Name() == name; });
    return itemData != nullptr;
}

bool ItemDatabase::FindRecipeById(int id, const Recipe*& recipe) const {
    ItemDataPtr item;
    // False can mean either that no item has this id or that the item found has no recipe.
    recipe = FindItemById(id, item) ? item->Recipe() : nullptr;
    return recipe != nullptr;
}

bool ItemDatabase::FindRecipeByName(const std::string& name, const Recipe*& recipe) const {
    // Craftability is part of the match, so an earlier item of the same name that is not craftable
    // does not hide a craftable one behind it.
    ItemDataPtr item =
        FindFirst(m_Categories, [&name](const ItemData& data) { return data.IsCraftable() && data.Name() == name; });
    recipe = item ? item->Recipe() : nullptr;
    return recipe != nullptr;
}

std::vector<std::string> ItemDatabase::GetAllItemNames() const {
    std::vector<std::string> names;
    for (const ItemCategory& category : m_Categories)
        for (const auto& item : category.Items())
            if (item) names.push_back(item->Name());
    return names;
}

int ItemDatabase::GetItemCount() const {
    int count = 0;
    for (const ItemCategory& category : m_Categories)
        for (const auto& item : category.Items())
            if (item) ++count;
    return count;
}

} // namespace Emberwild
