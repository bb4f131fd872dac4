#pragma once
// What "equal" and "missing" mean for the stored type of a Value<T>.
//
// Plain values (bool, int, float, enumerations, vectors) compare exactly,
// with no tolerance. Reference-like types (raw pointers, shared pointers and
// weak engine handles) compare by identity, and one whose object is gone
// reads as missing. A reference type of another shape specialises
// ValueEquality next to its definition.
#include <concepts>
#include <type_traits>

namespace Emberwild {

// Raw and shared pointers (get()) and the engine's weak handles (Get()).
template <class T>
concept NullableReference = std::is_pointer_v<T> ||
    (requires(const T& t) {
        { static_cast<bool>(t) } -> std::same_as<bool>;
    } &&
     (
         requires(const T& t) { t.get(); } || requires(const T& t) { t.Get(); }));

template <class T> struct ValueEquality {
    static constexpr bool IsReference = false;
    static bool Equal(const T& a, const T& b) { return a == b; }
    static bool IsMissing(const T&) { return false; }
};

template <NullableReference T> struct ValueEquality<T> {
    static constexpr bool IsReference = true;
    static bool IsMissing(const T& t) { return !static_cast<bool>(t); }
    // Identity of the referenced object; a missing reference equals nothing.
    static bool Equal(const T& a, const T& b) { return !IsMissing(a) && !IsMissing(b) && a == b; }
};

} // namespace Emberwild
