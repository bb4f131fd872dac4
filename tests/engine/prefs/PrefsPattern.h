#pragma once
// The values the writer stores in generation `gen`, shared with the checks.
#include <string>

namespace PrefsPattern {

constexpr int kKeys = 16;

inline std::string Text(int gen, int key) {
    // Long enough that one save spans several database pages.
    std::string s = "gen " + std::to_string(gen) + " key " + std::to_string(key) + ":";
    while (s.size() < 3000) s += static_cast<char>('a' + (gen + key + static_cast<int>(s.size())) % 26);
    return s;
}

} // namespace PrefsPattern
