#pragma once
// One stack of items at run time: its definition, a count and its own copies
// of the definition's property values. Items are shared by pointer and never
// moved, because their property values call back into them.
#include <memory>
#include <string>

#include "game/core/Message.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemPropertyValue.h"

namespace Emberwild {

class SavableItem {
public:
    // The stack is clamped to 1..StackSize; the values are clones of
    // `customPropertyValues`, or of the definition's when none are given.
    SavableItem(ItemDataPtr data, int currentInStack, const ItemProperty::ValueList* customPropertyValues = nullptr);
    ~SavableItem();
    SavableItem(const SavableItem&) = delete;
    SavableItem& operator=(const SavableItem&) = delete;

    // An item read back from storage: it keeps the stored definition, count
    // and values as they are and stays uninitialised until OnLoad binds it.
    static std::shared_ptr<SavableItem> FromStored(ItemDataPtr storedData, int currentInStack,
                                                   ItemProperty::ValueList values);

    Message<ItemProperty::Value&> PropertyChanged;
    Message<> StackChanged;

    bool Initialized() const { return m_Initialized; }
    const ItemDataPtr& ItemData() const { return m_ItemData; }
    int Id() const; // -1 without a definition
    const std::string& Name() const;
    int CurrentInStack() const { return m_CurrentInStack; }
    // Stores without checks and always sends StackChanged.
    void SetCurrentInStack(int value);
    const ItemProperty::ValueList& CurrentPropertyValues() const { return m_CurrentPropertyValues; }

    bool HasProperty(const std::string& name) const;
    std::shared_ptr<ItemProperty::Value> GetPropertyValue(const std::string& name) const;
    bool FindPropertyValue(const std::string& name, std::shared_ptr<ItemProperty::Value>& propertyValue) const;

    // Description `index` with the property values filled in; "" when out of range.
    std::string GetDescription(int index) const;

    void OnLoad(const ItemDatabase* itemDatabase);
    void RemoveListeners();

    static ItemProperty::ValueList CloneProperties(const ItemProperty::ValueList& properties) {
        return ItemProperty::CloneProperties(properties);
    }

private:
    SavableItem() = default;
    void On_PropertyChanged(ItemProperty::Value& propertyValue);
    void AddListeners();
    std::shared_ptr<ItemProperty::Value> Find(const std::string& name) const;

    bool m_Initialized = false;
    ItemDataPtr m_ItemData;
    int m_CurrentInStack = 0;
    ItemProperty::ValueList m_CurrentPropertyValues;
};

using SavableItemPtr = std::shared_ptr<SavableItem>;

} // namespace Emberwild
