#pragma once
// The definition of one kind of item. Id and Category are assigned by the
// database (position in the flattened list, name of the holding category);
// everything else is authored. A missing recipe or purchase reads as null.
#include <optional>
#include <string>
#include <vector>

#include "game/items/ItemPropertyValue.h"
#include "game/items/Purchase.h"
#include "game/items/Recipe.h"

namespace Emberwild {

struct ItemDataDef {
    std::string Name;                      // the key recipes, counts and lookups use
    std::string DisplayName;               // shown to the player
    std::string Icon;                      // asset path of the picture
    std::string WorldObject;               // object name of the world template; "" = cannot be dropped
    std::vector<std::string> Descriptions; // templates over the property values, "{0}"...
    int StackSize = 1;
    ItemProperty::ValueList PropertyValues;
    bool IsBuildable = false;
    bool IsCraftable = false;
    std::optional<Emberwild::Recipe> Recipe;
    std::optional<Emberwild::Purchase> Purchase;
};

class ItemData {
public:
    explicit ItemData(ItemDataDef def) : m_Def(std::move(def)) {}

    const std::string& Name() const { return m_Def.Name; }
    const std::string& DisplayName() const { return m_Def.DisplayName; }
    int Id() const { return m_Id; }
    void SetId(int id) { m_Id = id; }
    const std::string& Category() const { return m_Category; }
    void SetCategory(std::string category) { m_Category = std::move(category); }
    const std::string& Icon() const { return m_Def.Icon; }
    const std::string& WorldObject() const { return m_Def.WorldObject; }
    const std::vector<std::string>& Descriptions() const { return m_Def.Descriptions; }
    int StackSize() const { return m_Def.StackSize; }
    const ItemProperty::ValueList& PropertyValues() const { return m_Def.PropertyValues; }
    bool IsBuildable() const { return m_Def.IsBuildable; }
    bool IsCraftable() const { return m_Def.IsCraftable; }
    const Emberwild::Recipe* Recipe() const { return m_Def.Recipe ? &*m_Def.Recipe : nullptr; }
    const Emberwild::Purchase* Purchase() const { return m_Def.Purchase ? &*m_Def.Purchase : nullptr; }

private:
    ItemDataDef m_Def;
    int m_Id = 0;
    std::string m_Category;
};

} // namespace Emberwild
