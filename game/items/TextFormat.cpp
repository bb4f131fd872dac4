/*
 * Turns numbers and flags into text and fills numbered templates with such text. Composite walks
 * the pattern once, copying plain characters, and hands what stands between two braces to
 * ParseFormatItem, whose index picks the argument and whose width goes to AppendPadded. The first
 * error ends the walk and drops the text built so far.
 */
#include "game/items/TextFormat.h"

#include <charconv>
#include <cstddef>
#include <optional>

namespace Emberwild::TextFormat {

std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return "0";
    std::string text(buffer, end);
    // Negative zero would otherwise show its sign.
    return text == "-0" ? "0" : text;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

namespace {

constexpr int kMaxWidth = 1000000;

struct FormatItem {
    std::size_t Index = 0;
    int Width = 0;
};

// The whole text must be a number: "12" and "-3" pass, while "3x", " 3", "+3" and a value too
// large for int give nullopt.
std::optional<int> ParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// `body` is what stands between the braces.
std::optional<FormatItem> ParseFormatItem(std::string_view body) {
    // The colon is cut off first, so a comma inside the ignored format part is not taken for a
    // width. "0,-8:F1" gives index 0 and width -8.
    std::size_t colon = body.find(':');
    std::string_view head = body.substr(0, colon);
    std::size_t comma = head.find(',');
    auto index = ParseInt(head.substr(0, comma));
    if (!index || *index < 0) return std::nullopt;
    FormatItem item{static_cast<std::size_t>(*index), 0};
    if (comma != std::string_view::npos) {
        auto width = ParseInt(head.substr(comma + 1));
        // A template is data: a width this large would pad to gigabytes, and
        // the smallest int cannot even be negated.
        if (!width || *width <= -kMaxWidth || *width >= kMaxWidth) return std::nullopt;
        item.Width = *width;
    }
    return item;
}

// Text "80" at width 5 gets three spaces in front, at -5 three behind. Text longer than the width
// is never cut.
void AppendPadded(std::string& out, const std::string& text, int width) {
    std::size_t span = static_cast<std::size_t>(width < 0 ? -width : width);
    std::size_t padding = span > text.size() ? span - text.size() : 0;
    if (width > 0) out.append(padding, ' ');
    out += text;
    if (width < 0) out.append(padding, ' ');
}

} // namespace

FormatResult Composite(std::string_view pattern, std::span<const std::string> arguments) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if (c == '}') {
            if (!doubled) return {{}, FormatError::Malformed};
            out += '}';
            // Skips the second brace of the pair, so "{{0}}" comes out as "{0}" without reading an
            // argument.
            ++i;
        } else if (c == '{' && doubled) {
            out += '{';
            ++i;
        } else if (c == '{') {
            std::size_t close = pattern.find('}', i);
            if (close == std::string_view::npos) return {{}, FormatError::Malformed};
            auto item = ParseFormatItem(pattern.substr(i + 1, close - i - 1));
            if (!item) return {{}, FormatError::Malformed};
            if (item->Index >= arguments.size()) return {{}, FormatError::MissingArgument};
            AppendPadded(out, arguments[item->Index], item->Width);
            // Continues after the closing brace: in "{0}}}" the last two braces are then read as
            // one literal.
            i = close;
        } else {
            out += c;
        }
    }
    return {std::move(out), FormatError::None};
}

} // namespace Emberwild::TextFormat
