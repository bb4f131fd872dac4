#pragma once
// The kinds of value an item property can hold. The numbers are stored in
// authored content, so they never change.
#include <optional>
#include <string_view>

namespace Emberwild::ItemProperty {

enum class Type {
    None = 0,
    Bool = 1,
    Int = 2,
    IntRange = 3,
    RandomInt = 4,
    Float = 5,
    FloatRange = 6,
    RandomFloat = 7,
    String = 8,
    Sound = 9,
};

std::string_view TypeName(Type type);
std::optional<Type> ParseType(std::string_view name);

} // namespace Emberwild::ItemProperty
