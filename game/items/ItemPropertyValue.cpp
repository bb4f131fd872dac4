/*
 * Stores, copies and prints a property that has one field per type. Store picks the field from a
 * type and refuses a payload of another kind; Make uses it silently, while SetValue adds the
 * warning and the Changed message. ToString reads the field chosen by the type fixed at
 * construction.
 */
#include "game/items/ItemPropertyValue.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/items/TextFormat.h"

namespace Emberwild::ItemProperty {
namespace {

// The variant must hold exactly T, with no conversion: an Int payload is refused for a Float
// field, which then keeps its old value.
template <class T> bool Assign(T& field, const Payload& value) {
    const T* held = std::get_if<T>(&value);
    if (!held) return false;
    field = *held;
    return true;
}

} // namespace

Value::Value(std::string name, ItemProperty::Type type) : m_Name(std::move(name)), m_Type(type) {}

std::shared_ptr<Value> Value::Make(std::string name, ItemProperty::Type type, const Payload& payload) {
    auto value = std::make_shared<Value>(std::move(name), type);
    // Sound is set here because Store accepts that type without storing anything.
    if (type == ItemProperty::Type::Sound) {
        if (const SoundRef* sound = std::get_if<SoundRef>(&payload)) value->m_Sound = *sound;
    } else {
        // The result is ignored, so a payload of the wrong kind leaves the field at its default
        // without a warning.
        value->Store(type, payload);
    }
    return value;
}

// Returns false only when nothing could be stored for a mismatch; None and Sound count as success,
// so SetValue can still send Changed for them. The `type` argument picks the field and leaves
// m_Type as it was.
bool Value::Store(ItemProperty::Type type, const Payload& value) {
    using T = ItemProperty::Type;
    switch (type) {
    case T::Bool: return Assign(m_Bool, value);
    case T::Int: return Assign(m_Int, value);
    case T::IntRange: return Assign(m_IntRange, value);
    case T::RandomInt: return Assign(m_RandomInt, value);
    case T::Float: return Assign(m_Float, value);
    case T::FloatRange: return Assign(m_FloatRange, value);
    case T::RandomFloat: return Assign(m_RandomFloat, value);
    case T::String: return Assign(m_String, value);
    case T::None:
    case T::Sound: return true;
    }
    return false;
}

void Value::SetValue(ItemProperty::Type type, const Payload& value, bool send) {
    if (!Store(type, value)) {
        Engine::Log::Warning("[ItemProperty.Value] - The value given for the property '" + m_Name +
                             "' is not of the kind " + std::string(TypeName(type)) + "; nothing was stored.");
        return;
    }
    if (send) Changed.Send(*this);
}

// Copies every field, not just the one in use, so a new field must be added here too. Listeners
// stay with the original.
std::shared_ptr<Value> Value::GetClone() const {
    auto clone = std::make_shared<Value>(m_Name, m_Type);
    clone->m_Bool = m_Bool;
    clone->m_Int = m_Int;
    clone->m_IntRange = m_IntRange;
    clone->m_RandomInt = m_RandomInt;
    clone->m_Float = m_Float;
    clone->m_FloatRange = m_FloatRange;
    clone->m_RandomFloat = m_RandomFloat;
    clone->m_String = m_String;
    clone->m_Sound = m_Sound;
    return clone;
}

std::string Value::ToString() const {
    using T = ItemProperty::Type;
    switch (m_Type) {
    case T::Bool: return TextFormat::BoolText(m_Bool);
    case T::Int: return m_Int.ToString();
    case T::IntRange: return m_IntRange.ToString();
    case T::RandomInt: return m_RandomInt.ToString();
    case T::Float: return m_Float.ToString();
    case T::FloatRange: return m_FloatRange.ToString();
    case T::RandomFloat: return m_RandomFloat.ToString();
    case T::String: return m_String;
    // These types have no value text, so the property's name stands in.
    case T::None:
    case T::Sound: return m_Name;
    }
    return m_Name;
}

ValueList CloneProperties(const ValueList& properties) {
    ValueList clones;
    clones.reserve(properties.size());
    // Skipping null entries means the result can be shorter than the input, so indexes may not
    // line up between the two lists.
    for (const auto& property : properties)
        if (property) clones.push_back(property->GetClone());
    return clones;
}

} // namespace Emberwild::ItemProperty
