#pragma once
// The game's words for the display-name rules the backend applies too.
#include <string>
#include <string_view>

#include "base/text/DisplayNameRules.h"

namespace Emberwild {

struct NicknameRules {
    static constexpr const char* kLengthError = "Nickname must be 3-25 characters";
    static constexpr const char* kCharacterError = "Nickname may not contain control or invisible characters";

    static std::string Trim(std::string_view name) { return Base::DisplayNameRules::Trim(name); }
    // Empty when the (trimmed) name is acceptable, else the reason.
    static std::string Check(std::string_view trimmed);
};

} // namespace Emberwild
