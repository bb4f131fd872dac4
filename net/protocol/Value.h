#pragma once
// The typed argument of RPCs, instantiation data, room properties and
// observed streams. The alternative index is the wire tag, so the order of
// the variant is part of the protocol.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"

namespace Net {

enum class ValueType : std::uint8_t { Int, Long, Float, Bool, String, Vector2, Vector3, Quaternion, Array };

struct Value;
using ValueArray = std::vector<Value>;

struct Value {
    using Storage = std::variant<std::int32_t, std::int64_t, float, bool, std::string, Engine::Vector2, Engine::Vector3,
                                 Engine::Quaternion, ValueArray>;
    Storage data;

    Value() : data(std::int32_t{0}) {}
    Value(std::int32_t v) : data(v) {}
    Value(std::int64_t v) : data(v) {}
    Value(float v) : data(v) {}
    Value(bool v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Engine::Vector2 v) : data(v) {}
    Value(Engine::Vector3 v) : data(v) {}
    Value(Engine::Quaternion v) : data(v) {}
    Value(ValueArray v) : data(std::move(v)) {}

    ValueType Type() const { return static_cast<ValueType>(data.index()); }
    template <class T> bool Is() const { return std::holds_alternative<T>(data); }
    // Null when the value holds another type: callers decide how to report it.
    template <class T> const T* Get() const { return std::get_if<T>(&data); }

    bool operator==(const Value& other) const = default;
};

using Values = std::vector<Value>;

const char* ValueTypeName(ValueType type);

namespace Detail {
template <class T, class... Ts> constexpr std::size_t IndexIn(std::variant<Ts...>*) {
    constexpr bool matches[] = {std::is_same_v<T, Ts>...};
    for (std::size_t i = 0; i < sizeof...(Ts); ++i)
        if (matches[i]) return i;
    return sizeof...(Ts);
}
} // namespace Detail

template <class T> constexpr ValueType ValueTypeOf() {
    constexpr std::size_t index = Detail::IndexIn<T>(static_cast<Value::Storage*>(nullptr));
    static_assert(index < std::variant_size_v<Value::Storage>, "not a wire value type");
    return static_cast<ValueType>(index);
}

} // namespace Net
