#pragma once
// What a display name may be: 3 to 25 characters (code points) after
// trimming, at most 64 bytes (the room server's bound), no control or
// direction-override characters, and something visible.
#include <string>
#include <string_view>

namespace Emberwild {

struct NicknameRules {
    static constexpr std::size_t kMinCharacters = 3;
    static constexpr std::size_t kMaxCharacters = 25;
    static constexpr std::size_t kMaxBytes = 64;
    static constexpr const char* kLengthError = "Nickname must be 3-25 characters";
    static constexpr const char* kCharacterError = "Nickname may not contain control or invisible characters";

    static std::string Trim(std::string_view name);
    // Empty when the (trimmed) name is acceptable, else the reason.
    static std::string Check(std::string_view trimmed);
};

} // namespace Emberwild
