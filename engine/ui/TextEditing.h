#pragma once
// What one frame of typed text does to a single-line text field: appends
// valid characters, '\b' removes the last character (a whole UTF-8 sequence),
// a return ends the edit. Characters the field's content type does not
// allow, control characters and broken UTF-8 are dropped, never stored.
#include <string>
#include <string_view>

namespace Engine {

enum class ContentType { Standard, Integer, Decimal, Alphanumeric, Name, Password };

struct TextEditResult {
    std::string text;
    bool changed = false;
    bool submitted = false; // a return was typed
    int rejected = 0;       // characters dropped
};

struct TextEditing {
    // characterLimit: maximum characters (code points); 0 = no limit.
    static TextEditResult Apply(std::string_view current, std::string_view typed, ContentType type, int characterLimit);
    static int CodePointCount(std::string_view text);
    // The first `count` characters (code points), never a split sequence.
    static std::string FirstCodePoints(std::string_view text, int count);
    // The text as shown: every character of a password as '*'.
    static std::string Displayed(std::string_view text, ContentType type);
};

} // namespace Engine
