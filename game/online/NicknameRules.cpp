/*
 * Turns the shared rule check's verdict into text for the player: empty for Ok, otherwise the
 * matching error constant.
 */
#include "game/online/NicknameRules.h"

namespace Emberwild {

std::string NicknameRules::Check(std::string_view trimmed) {
    switch (Base::DisplayNameRules::Check(trimmed)) {
    case Base::DisplayNameCheck::Ok: return {};
    case Base::DisplayNameCheck::Length: return kLengthError;
    case Base::DisplayNameCheck::Characters: break;
    }
    return kCharacterError;
}

} // namespace Emberwild
