#pragma once
// A TrueType font file, read once per process and shared: the window's text
// and the painters of generated sprites draw from the same loaded face. The
// glyph work itself is stb_truetype's, on `info()`.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace Engine {

class FontFace {
public:
    // The face of `path`, loaded on first use; null, with one error logged
    // per path, when the file is missing or not a font.
    static std::shared_ptr<const FontFace> Load(const std::string& path);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return m_Path; }
    const unsigned char* data() const { return m_Bytes.data(); }
    const stbtt_fontinfo& info() const { return *m_Info; }
    // The font draws this code point (it has a glyph other than the missing-glyph box).
    bool HasGlyph(int codepoint) const;
    // `codepoint` when the font has it, else '?'.
    int Drawable(int codepoint) const { return HasGlyph(codepoint) ? codepoint : '?'; }

    // Code points of UTF-8 text; each byte of a malformed sequence reads as '?'.
    static std::vector<int> DecodeUtf8(std::string_view text);

private:
    FontFace() = default;
    std::string m_Path;
    std::vector<unsigned char> m_Bytes;
    std::unique_ptr<stbtt_fontinfo> m_Info;
};

} // namespace Engine
