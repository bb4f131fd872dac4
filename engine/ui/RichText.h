#pragma once
// The rich-text markup of chat lines and notices: <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=#RGB> or <color=name> ... </color>, nestable.
// Anything that is not a well-formed tag (including text typed by players
// that happens to contain '<') is kept as literal text, never dropped.
#include "base/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

struct RichText {
    // Consecutive runs never share a colour; empty runs are left out.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor);
    // Player-made text spliced into markup: every '<' becomes U+2039 '‹', so
    // the text can open or close no tag; the character count stays the same.
    static std::string Escape(std::string_view text);
    // The visible characters only.
    static std::string StripTags(std::string_view text);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue,
    // white, black, yellow, cyan, magenta, grey/gray, orange, clear).
    static std::optional<Color> ParseColor(std::string_view value);
    // "RRGGBB" of a colour, the form gameplay splices into tags.
    static std::string ToHex(Color color);
};

} // namespace Engine
