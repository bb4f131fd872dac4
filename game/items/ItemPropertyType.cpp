/*
 * Translates property types to and from their text names through one table, so both directions
 * agree.
 */
#include "game/items/ItemPropertyType.h"

#include <array>
#include <utility>

namespace Emberwild::ItemProperty {
namespace {

// A new type needs a row here and a larger array size, or its name will not parse and it prints as
// "None".
constexpr std::array<std::pair<Type, std::string_view>, 10> kNames{{
    {Type::None, "None"},
    {Type::Bool, "Bool"},
    {Type::Int, "Int"},
    {Type::IntRange, "IntRange"},
    {Type::RandomInt, "RandomInt"},
    {Type::Float, "Float"},
    {Type::FloatRange, "FloatRange"},
    {Type::RandomFloat, "RandomFloat"},
    {Type::String, "String"},
    {Type::Sound, "Sound"},
}};

} // namespace

std::string_view TypeName(Type type) {
    for (const auto& [candidate, name] : kNames)
        if (candidate == type) return name;
    return "None";
}

// Matching is exact and case-sensitive: "int" gives nullopt, while "None" is a successful parse.
std::optional<Type> ParseType(std::string_view name) {
    for (const auto& [type, candidate] : kNames)
        if (candidate == name) return type;
    return std::nullopt;
}

} // namespace Emberwild::ItemProperty
