/*
 * Decides whether a player's name can be shown, by decoding its UTF-8 and inspecting the code
 * points. Check expects text already passed through Trim and does not trim again. Malformed
 * encoding is reported before length, and length before forbidden or invisible characters, so a
 * name with several problems yields just the first.
 */
#include "base/text/DisplayNameRules.h"

#include <optional>
#include <vector>

namespace Base {
namespace {

// Code points of valid UTF-8; none for anything else.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or an invalid lead.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The mask keeps the lead's payload bits, 0x1F for two bytes. C3 A9 starts as 3, then 3 <<
        // 6 | 0x29 gives 0xE9.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest code point that needs that many bytes. C0 80 decodes to
        // 0, below 0x80, so this overlong form is refused, as are surrogates and values past
        // 0x10FFFF.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// Embeddings, overrides and isolates turn the text around it.
bool IsDirectionOverride(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }
// These characters are allowed inside a name; Check refuses only a name made of nothing else.
bool IsInvisible(char32_t c) {
    return c == ' ' || c == 0xA0 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF || c == 0x115F || c == 0x1160 ||
           c == 0x3164 || c == 0xFFA0;
}

} // namespace

std::string DisplayNameRules::Trim(std::string_view name) {
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = name.find_last_not_of(" \t\r\n");
    return std::string(name.substr(first, last - first + 1));
}

DisplayNameCheck DisplayNameRules::Check(std::string_view trimmed) {
    const auto points = Decode(trimmed);
    if (!points) return DisplayNameCheck::Characters;
    // The byte limit is separate from the character limit: 25 three-byte characters pass the count
    // but take 75 bytes. Empty text decodes to no points and also ends here.
    if (points->size() < kMinCharacters || points->size() > kMaxCharacters || trimmed.size() > kMaxBytes)
        return DisplayNameCheck::Length;
    bool visible = false;
    for (char32_t c : *points) {
        if (IsControl(c) || IsDirectionOverride(c)) return DisplayNameCheck::Characters;
        visible = visible || !IsInvisible(c);
    }
    return visible ? DisplayNameCheck::Ok : DisplayNameCheck::Characters;
}

} // namespace Base
