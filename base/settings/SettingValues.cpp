/*
 * Turns the text of switches and durations into typed values, with nullopt for refused text.
 * Switch matches exact lower-case words; Duration strips a unit and leaves the digits to Number.
 */
#include "base/settings/SettingValues.h"

#include <limits>
#include <utility>

namespace Base::SettingValues {

std::optional<bool> Switch(std::string_view text) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    return std::nullopt;
}

std::optional<double> Duration(std::string_view text, double minimumSeconds, double maximumSeconds) {
    // "ms" must come before "s": "250ms" also ends in "s", which would leave "250m" for Number to
    // refuse.
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"ms", 0.001}, {"min", 60.0}, {"s", 1.0}, {"h", 3600.0}};
    double scale = 1.0;
    for (const auto& [unit, seconds] : kUnits) {
        if (text.size() > unit.size() && text.ends_with(unit)) {
            text.remove_suffix(unit.size());
            scale = seconds;
            break;
        }
    }
    const auto value = Number<double>(text, 0.0, std::numeric_limits<double>::max());
    if (!value) return std::nullopt;
    const double seconds = *value * scale;
    // The limits apply after scaling, so "2h" is checked as 7200 seconds.
    if (seconds < minimumSeconds || seconds > maximumSeconds) return std::nullopt;
    return seconds;
}

} // namespace Base::SettingValues
