#include "engine/input/KeyCode.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Engine {

std::optional<KeyCode> KeyCodeFromName(std::string_view raw) {
    std::string name(raw);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<KeyCode>(name[0]);
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        std::all_of(name.begin() + 1, name.end(), ::isdigit)) {
        int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        return std::nullopt;
    }
    struct Named {
        const char* name;
        KeyCode code;
    };
    static const Named names[] = {
        {"backspace", KeyCode::Backspace},     {"tab", KeyCode::Tab},
        {"return", KeyCode::Return},           {"enter", KeyCode::Return},
        {"escape", KeyCode::Escape},           {"space", KeyCode::Space},
        {"delete", KeyCode::Delete},           {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},          {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},        {"left shift", KeyCode::LeftShift},
        {"right shift", KeyCode::RightShift},  {"left ctrl", KeyCode::LeftControl},
        {"right ctrl", KeyCode::RightControl}, {"left alt", KeyCode::LeftAlt},
        {"right alt", KeyCode::RightAlt},      {"mouse 0", KeyCode::Mouse0},
        {"mouse 1", KeyCode::Mouse1},          {"mouse 2", KeyCode::Mouse2},
    };
    for (const Named& n : names)
        if (name == n.name) return n.code;
    return std::nullopt;
}

} // namespace Engine
