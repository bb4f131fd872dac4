#pragma once
// One entry of the database's catalogue of property names and kinds.
#include <string>

#include "game/items/ItemPropertyType.h"

namespace Emberwild::ItemProperty {

class Definition {
public:
    Definition() = default;
    Definition(std::string name, Type type) : m_Name(std::move(name)), m_Type(type) {}
    const std::string& Name() const { return m_Name; }
    ItemProperty::Type Type() const { return m_Type; }

private:
    std::string m_Name;
    ItemProperty::Type m_Type = ItemProperty::Type::None;
};

} // namespace Emberwild::ItemProperty
