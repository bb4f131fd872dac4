/*
 * Builds and binds one stack of items and passes changes of its property values on to whoever
 * watches the item. A new item clones its values and listens to them at once; a stored one keeps
 * its values silent until OnLoad swaps the stored definition for the database's and attaches the
 * listeners. Name lookups go through Find, which refuses to answer before that binding. The
 * listeners carry the raw this pointer, so the destructor must detach them from values that others
 * may still share.
 */
#include "game/items/SavableItem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "game/items/TextFormat.h"

namespace Emberwild {
namespace {

const std::string kNoName;

} // namespace

SavableItem::SavableItem(ItemDataPtr data, int currentInStack, const ItemProperty::ValueList* customPropertyValues) {
    // Without a definition the item stays uninitialised with a count of 0.
    if (!data) return;
    // With a stack size of 20, a count of 0 becomes 1 and 25 becomes 20.
    m_CurrentInStack = currentInStack < 1 ? 1 : std::min(currentInStack, data->StackSize());
    // The clones are taken before data is moved from, since the fallback reads the definition's
    // values through it.
    m_CurrentPropertyValues = CloneProperties(customPropertyValues ? *customPropertyValues : data->PropertyValues());
    m_ItemData = std::move(data);
    m_Initialized = true;
    AddListeners();
}

SavableItem::~SavableItem() { RemoveListeners(); }

std::shared_ptr<SavableItem> SavableItem::FromStored(ItemDataPtr storedData, int currentInStack,
                                                     ItemProperty::ValueList values) {
    // The default constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<SavableItem> item(new SavableItem());
    item->m_ItemData = std::move(storedData);
    item->m_CurrentInStack = currentInStack;
    item->m_CurrentPropertyValues = std::move(values);
    return item;
}

int SavableItem::Id() const { return m_ItemData ? m_ItemData->Id() : -1; }
const std::string& SavableItem::Name() const { return m_ItemData ? m_ItemData->Name() : kNoName; }

void SavableItem::SetCurrentInStack(int value) {
    m_CurrentInStack = value;
    StackChanged.Send();
}

// Null entries are skipped, and the first of two values with the same name wins.
std::shared_ptr<ItemProperty::Value> SavableItem::Find(const std::string& name) const {
    if (!m_Initialized) {
        Engine::Log::Error("[SavableItem] - This SavableItem is not initialized, probably it was loaded and not "
                           "initialized! (call OnLoad() after loading / deserializing).");
        return nullptr;
    }
    for (const auto& value : m_CurrentPropertyValues)
        if (value && value->Name() == name) return value;
    return nullptr;
}

bool SavableItem::HasProperty(const std::string& name) const { return Find(name) != nullptr; }

std::shared_ptr<ItemProperty::Value> SavableItem::GetPropertyValue(const std::string& name) const { return Find(name); }

bool SavableItem::FindPropertyValue(const std::string& name,
                                    std::shared_ptr<ItemProperty::Value>& propertyValue) const {
    propertyValue = Find(name);
    return propertyValue != nullptr;
}

std::string SavableItem::GetDescription(int index) const {
    if (!m_ItemData || index < 0 || static_cast<std::size_t>(index) >= m_ItemData->Descriptions().size()) return {};
    std::vector<std::string> arguments;
    // A null value still adds an empty argument, so that {1} keeps meaning the second value in the
    // list.
    for (const auto& value : m_CurrentPropertyValues) arguments.push_back(value ? value->ToString() : std::string());
    auto result = TextFormat::Composite(m_ItemData->Descriptions()[static_cast<std::size_t>(index)], arguments);
    if (result.Error == TextFormat::FormatError::MissingArgument) {
        Engine::Log::Error("[SavableItem] - You tried to access a property through the item description, but the "
                           "property doesn't exist. The item name is: " +
                           Name());
    } else if (result.Error == TextFormat::FormatError::Malformed) {
        Engine::Log::Error("[SavableItem] - The description " + std::to_string(index) + " of the item " + Name() +
                           " is not a valid template (unmatched brace or bad format item).");
    }
    return result.Text;
}

void SavableItem::OnLoad(const ItemDatabase* itemDatabase) {
    if (!itemDatabase) {
        Engine::Log::Error("[SavableItem] - This item couldn't be initialized and will not function properly. The item "
                           "database provided is null!");
        return;
    }
    // The lookup fills a separate pointer, so the stored definition stays in place when it fails.
    // Name() can then still report it.
    ItemDataPtr found;
    if (!m_ItemData || !itemDatabase->FindItemById(m_ItemData->Id(), found)) {
        Engine::Log::Error("[SavableItem] - This item couldn't be initialized and will not function properly. No item "
                           "with the name " +
                           Name() + " was found in the database!");
        return;
    }
    // Count and property values stay as stored; the definition alone is replaced.
    m_ItemData = std::move(found);
    // Binding twice must not double every PropertyChanged.
    RemoveListeners();
    m_Initialized = true;
    AddListeners();
}

void SavableItem::On_PropertyChanged(ItemProperty::Value& propertyValue) { PropertyChanged.Send(propertyValue); }

void SavableItem::AddListeners() {
    for (const auto& value : m_CurrentPropertyValues)
        if (value) value->Changed.AddListener({this, &SavableItem::On_PropertyChanged});
}

// Null entries are skipped as in AddListeners, and the values stay in the list, so OnLoad can
// attach to them again.
void SavableItem::RemoveListeners() {
    for (const auto& value : m_CurrentPropertyValues)
        if (value) value->Changed.RemoveListener({this, &SavableItem::On_PropertyChanged});
}

} // namespace Emberwild
