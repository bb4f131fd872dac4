#pragma once
// The words of a script line, as every line parser splits and reads them.
#include <charconv>
#include <cmath>
#include <string_view>

namespace Emberwild::Driver {

inline std::string_view Trim(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Splits off the first word; `rest` keeps what follows, trimmed.
inline std::string_view Word(std::string_view& rest) {
    rest = Trim(rest);
    const auto space = rest.find_first_of(" \t");
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : Trim(rest.substr(space));
    return word;
}

// The whole text as one finite number.
template <class T> bool Number(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(static_cast<double>(out));
}

} // namespace Emberwild::Driver
