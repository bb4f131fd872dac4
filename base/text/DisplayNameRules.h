#pragma once
// What a display name may be, on the backend and in the game alike: 3 to 25
// characters (code points) after trimming, at most 64 bytes (the room
// server's nickname bound), valid UTF-8 with no control or direction-override
// characters, and something visible. Markup is allowed: it is shown escaped.
#include <cstddef>
#include <string>
#include <string_view>

namespace Base {

enum class DisplayNameCheck { Ok, Length, Characters };

struct DisplayNameRules {
    static constexpr std::size_t kMinCharacters = 3;
    static constexpr std::size_t kMaxCharacters = 25;
    static constexpr std::size_t kMaxBytes = 64;

    static std::string Trim(std::string_view name);
    static DisplayNameCheck Check(std::string_view trimmed);
};

} // namespace Base
