/*
 * Turns the written name of a key into its code. The name is first reduced to bare lower-case
 * characters, then tried as a letter, digit or function key whose code can be computed, and last
 * looked up in a table. An unknown name gives nullopt.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Engine {
namespace {

// Lower case without spaces, underscores or dashes, so "Left Shift" (SDL's
// name), "LeftShift" (ours) and "left_shift" meet in "leftshift".
std::string Compact(std::string_view raw) {
    std::string name;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a signed char holds for non-ASCII bytes.
    for (const char c : raw)
        if (c != ' ' && c != '_' && c != '-') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Computes codes instead of listing them, so it leans on the enum's values: 'a' becomes the code
// 97, and Alpha0 and F1 must each start an unbroken run.
std::optional<KeyCode> Numbered(const std::string& name) {
    // True when one or two digits and nothing else follow position `from`. The length limit also
    // keeps std::stoi from overflowing.
    const auto digits = [&](std::size_t from) {
        return name.size() > from && name.size() <= from + 2 &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(), ::isdigit);
    };
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<KeyCode>(name[0]);
    if (name.rfind("alpha", 0) == 0 && name.size() == 6 && digits(5))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
    // "f12" gives F1 + 11, while "f0" and "f13" fall through to nullopt. A bare "f" was already
    // taken as the letter.
    if (name[0] == 'f' && digits(1)) {
        const int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view raw) {
    const std::string name = Compact(raw);
    // A name made only of separators compacts to nothing.
    if (name.empty()) return std::nullopt;
    if (const std::optional<KeyCode> numbered = Numbered(name)) return numbered;
    struct Named {
        const char* name;
        KeyCode code;
    };
    // SDL's key names and the enumerators' own, compacted.
    static const Named names[] = {
        {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},
        {"return", KeyCode::Return},
        {"enter", KeyCode::Return},
        {"escape", KeyCode::Escape},
        {"space", KeyCode::Space},
        {"delete", KeyCode::Delete},
        {"up", KeyCode::UpArrow},
        {"uparrow", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"downarrow", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},
        {"leftarrow", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"rightarrow", KeyCode::RightArrow},
        {"leftshift", KeyCode::LeftShift},
        {"rightshift", KeyCode::RightShift},
        {"leftctrl", KeyCode::LeftControl},
        {"leftcontrol", KeyCode::LeftControl},
        {"rightctrl", KeyCode::RightControl},
        {"rightcontrol", KeyCode::RightControl},
        {"leftalt", KeyCode::LeftAlt},
        {"rightalt", KeyCode::RightAlt},
        {"mouse0", KeyCode::Mouse0},
        {"mouse1", KeyCode::Mouse1},
        {"mouse2", KeyCode::Mouse2},
    };
    for (const Named& n : names)
        if (name == n.name) return n.code;
    return std::nullopt;
}

} // namespace Engine
