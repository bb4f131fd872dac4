#pragma once
// One named, typed property of an item. Only the field matching the type is
// meaningful. Values are shared by pointer because items listen to them; a
// copy is always an explicit GetClone with a fresh Changed message.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/core/Message.h"
#include "game/items/ItemPropertyRecords.h"
#include "game/items/ItemPropertyType.h"
#include "game/items/SoundRef.h"

namespace Emberwild::ItemProperty {

using Payload = std::variant<bool, Int, IntRange, RandomInt, Float, FloatRange, RandomFloat, std::string, SoundRef>;

class Value {
public:
    Value(std::string name, ItemProperty::Type type);
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    // A value of `type` named `name` holding `payload` (nothing is sent).
    static std::shared_ptr<Value> Make(std::string name, ItemProperty::Type type, const Payload& payload);

    Message<Value&> Changed;

    const std::string& Name() const { return m_Name; }
    ItemProperty::Type Type() const { return m_Type; }
    bool Bool() const { return m_Bool; }
    const ItemProperty::Int& Int() const { return m_Int; }
    const ItemProperty::IntRange& IntRange() const { return m_IntRange; }
    const ItemProperty::RandomInt& RandomInt() const { return m_RandomInt; }
    const ItemProperty::Float& Float() const { return m_Float; }
    const ItemProperty::FloatRange& FloatRange() const { return m_FloatRange; }
    const ItemProperty::RandomFloat& RandomFloat() const { return m_RandomFloat; }
    const std::string& String() const { return m_String; }
    const SoundRef& Sound() const { return m_Sound; }

    // Replaces the whole record that `type` selects; None and Sound store
    // nothing. A payload of another kind than `type` is refused with a
    // warning and nothing is sent.
    void SetValue(ItemProperty::Type type, const Payload& value, bool send);

    std::shared_ptr<Value> GetClone() const;
    std::string ToString() const;

private:
    bool Store(ItemProperty::Type type, const Payload& value);

    std::string m_Name;
    ItemProperty::Type m_Type;
    bool m_Bool = false;
    ItemProperty::Int m_Int;
    ItemProperty::IntRange m_IntRange;
    ItemProperty::RandomInt m_RandomInt;
    ItemProperty::Float m_Float;
    ItemProperty::FloatRange m_FloatRange;
    ItemProperty::RandomFloat m_RandomFloat;
    std::string m_String;
    SoundRef m_Sound;
};

using ValueList = std::vector<std::shared_ptr<Value>>;

// Fresh clones, same order; missing entries are skipped.
ValueList CloneProperties(const ValueList& properties);

} // namespace Emberwild::ItemProperty
