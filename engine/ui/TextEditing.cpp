/*
 * Applies typed bytes to a field's text one UTF-8 character at a time, filtering by content type
 * and length limit. Apply decodes each character, tests it against the text built so far and
 * appends it or counts it as rejected. Counting, cutting and erasing all rely on continuation
 * bytes having the form 10xxxxxx.
 */
#include "engine/ui/TextEditing.h"

#include <cctype>

namespace Engine {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is broken.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xC3 starts two bytes, 0xE2 three. A stray
    // continuation byte matches nothing and gives 0.
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

void EraseLastCodePoint(std::string& text) {
    while (!text.empty()) {
        // Pops trailing continuation bytes up to and including the lead byte, so no partial
        // character is left.
        bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
        text.pop_back();
        if (!continuation) return;
    }
}

bool Allowed(std::string_view ch, const std::string& text, ContentType type) {
    // Multi-byte characters are not classified further; the number types and Alphanumeric refuse
    // them all.
    if (ch.size() > 1)
        return type == ContentType::Standard || type == ContentType::Password || type == ContentType::Name;
    char c = ch[0];
    auto uc = static_cast<unsigned char>(c);
    if (uc < 0x20 || uc == 0x7F) return false;
    switch (type) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::Integer: return std::isdigit(uc) || (c == '-' && text.empty());
    case ContentType::Decimal:
        // Depends on the text so far: typing "1.2.3" yields "1.23" with one rejection.
        return std::isdigit(uc) || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos);
    case ContentType::Alphanumeric: return std::isalnum(uc);
    case ContentType::Name: return std::isalpha(uc) || c == ' ' || c == '\'' || c == '-';
    }
    return false;
}

} // namespace

int TextEditing::CodePointCount(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string TextEditing::FirstCodePoints(std::string_view text, int count) {
    std::size_t end = 0;
    for (int seen = 0; end < text.size(); ++end) {
        // Stops at the lead byte of the character after the last wanted one. For "aéb" and count 2
        // it stops at byte 3, keeping both bytes of "é".
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return std::string(text.substr(0, end));
}

TextEditResult TextEditing::Apply(std::string_view current, std::string_view typed, ContentType type,
                                  int characterLimit) {
    TextEditResult r{std::string(current)};
    int count = CodePointCount(current);
    for (std::size_t i = 0; i < typed.size() && !r.submitted;) {
        char c = typed[i];
        if (c == '\b') {
            // A backspace on empty text is consumed without marking a change or a rejection.
            if (!r.text.empty()) {
                EraseLastCodePoint(r.text);
                --count;
                r.changed = true;
            }
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r') {
            r.submitted = true;
            // Whatever follows the return in the same input is discarded.
            break;
        }
        std::size_t length = SequenceLength(typed, i);
        if (length == 0) {
            ++r.rejected;
            // Skips a single byte so decoding can pick up again at the next valid lead byte.
            ++i;
            continue;
        }
        std::string_view ch = typed.substr(i, length);
        i += length;
        // The limit only blocks additions; text already over it is not shortened here.
        if ((characterLimit > 0 && count >= characterLimit) || !Allowed(ch, r.text, type)) {
            ++r.rejected;
            continue;
        }
        r.text.append(ch);
        ++count;
        r.changed = true;
    }
    return r;
}

std::string TextEditing::Displayed(std::string_view text, ContentType type) {
    if (type != ContentType::Password) return std::string(text);
    return std::string(static_cast<std::size_t>(CodePointCount(text)), '*');
}

} // namespace Engine
