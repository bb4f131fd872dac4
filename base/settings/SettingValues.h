#pragma once
// The value parsers every settings reader shares, so a number, a switch or
// a duration is spelled the same in every file. Each takes the whole text
// (no trailing characters) and gives nothing for anything else.
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Base::SettingValues {

// A number in [minimum, maximum]; NaN and infinities are refused.
template <class T> std::optional<T> Number(std::string_view text, T minimum, T maximum) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

// true/false, 1/0, yes/no, on/off.
std::optional<bool> Switch(std::string_view text);

// Seconds in [minimum, maximum]: a plain number, or one with the unit
// "ms", "s", "min" or "h" ("250ms", "1.5s", "10min", "2h").
std::optional<double> Duration(std::string_view text, double minimumSeconds, double maximumSeconds);

} // namespace Base::SettingValues
