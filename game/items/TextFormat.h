#pragma once
// The text forms item descriptions are written in: numbers as the shortest
// culture-free text that reads back to the same value ("80", "0.1", "-3"),
// and templates with numbered format items ("{0} / {1}", "{{" and "}}" for
// literal braces, an optional ",width" to pad, left-aligned when negative).
#include <span>
#include <string>
#include <string_view>

namespace Emberwild::TextFormat {

std::string FloatText(float value);
std::string BoolText(bool value);

enum class FormatError { None, Malformed, MissingArgument };

struct FormatResult {
    std::string Text; // empty unless Error is None
    FormatError Error = FormatError::None;
};

// A ":format" part after the number is accepted and ignored: the arguments
// arrive as text already.
FormatResult Composite(std::string_view pattern, std::span<const std::string> arguments);

} // namespace Emberwild::TextFormat
