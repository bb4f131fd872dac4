/*
 * Splits markup into coloured text runs and offers helpers for building and cleaning such markup.
 * Parse scans once, asks MatchOpen whether a '<' starts a valid tag, and keeps a stack of colours
 * whose top applies to the current text. Append collects the pieces and upholds the rules on runs.
 * StripTags reuses Parse, so what counts as a tag is decided in one place.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr std::size_t kMaxValue = 32;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Three digits are the short form, in which each digit is doubled: "F80" becomes FF, 88, 00, or
// 255, 136, 0. Alpha stays 1 unless eight digits supply it.
std::optional<Color> ParseHex(std::string_view hex) {
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    bool shortForm = hex.size() == 3;
    std::size_t count = shortForm ? 3 : hex.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int hi = HexDigit(hex[shortForm ? i : 2 * i]);
        int lo = shortForm ? hi : HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Length of a well-formed opening tag at `text` and its colour, or 0.
std::size_t MatchOpen(std::string_view text, Color& color) {
    if (text.substr(0, kOpen.size()) != kOpen) return 0;
    std::size_t end = text.find('>', kOpen.size());
    // The limit applies to the raw value, quotes included, so a '>' far along in the text does not
    // complete a tag.
    if (end == std::string_view::npos || end - kOpen.size() > kMaxValue) return 0;
    std::string_view value = text.substr(kOpen.size(), end - kOpen.size());
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    auto parsed = RichText::ParseColor(value);
    if (!parsed) return 0;
    color = *parsed;
    return end + 1;
}

// Joins text to the previous run when the colours match, as happens when a nested tag repeats the
// colour around it.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1));
    // Names match in any letter case because the copy is lowered before the lookup; the table
    // entries must therefore stay lower case.
    std::string name(value);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"red", Color::Red()},           {"green", Color::Green()},     {"blue", Color::Blue()},
        {"white", Color::White()},       {"black", Color::Black()},     {"yellow", Color::Yellow()},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"clear", Color::Clear()},
    };
    for (const Named& n : names)
        if (name == n.name) return n.color;
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is never popped, so back() is always valid.
    std::vector<Color> stack{baseColor};
    std::size_t literalStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        Color color;
        std::size_t open = MatchOpen(text.substr(i), color);
        // A closing tag counts only while a coloured tag is open; a stray one stays in the text as
        // typed.
        bool close = stack.size() > 1 && text.substr(i, kClose.size()) == kClose;
        if (!open && !close) {
            // literalStart stays put, so the rejected '<' goes out with the surrounding literal
            // text.
            ++i;
            continue;
        }
        // The pending text must be flushed before the stack changes, since it belongs to the
        // colour in force before this tag. In "a<color=red>b</color>c", "a" goes out in the base
        // colour and "b" in red.
        Append(runs, text.substr(literalStart, i - literalStart), stack.back());
        if (open) {
            stack.push_back(color);
            i += open;
        } else {
            stack.pop_back();
            i += kClose.size();
        }
        literalStart = i;
    }
    // Flushes what follows the last tag; a tag left open simply colours the text up to the end.
    Append(runs, text.substr(literalStart), stack.back());
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string plain;
    // The base colour is arbitrary here, as only the text of the runs is used.
    for (const TextRun& run : Parse(text, Color::White())) plain += run.text;
    return plain;
}

std::string RichText::ToHex(Color c) {
    // Clamping keeps each channel to two digits, so six digits and the terminator fit the buffer.
    // 0.5 gives 127.5, which rounds to 128 and prints as 80. Alpha is dropped.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

std::string RichText::Escape(std::string_view text) {
    std::string out;
    // Only a first estimate: the replacement character takes more bytes than '<' in UTF-8, so the
    // string may still grow.
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '<')
            out += "\u2039";
        else
            out += c;
    }
    return out;
}

} // namespace Engine
