#include "render/Font.h"

#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace Render {
namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 224; // 32..255

int Glyph(int codepoint) { return codepoint >= kFirstChar && codepoint < kFirstChar + kCharCount ? codepoint : '?'; }

const stbtt_bakedchar* Chars(const Font::Atlas& atlas) {
    return reinterpret_cast<const stbtt_bakedchar*>(atlas.baked.data());
}

} // namespace

Font::~Font() {
    for (auto& [size, atlas] : atlases_)
        if (atlas->texture) glDeleteTextures(1, &atlas->texture);
}

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || stbtt_GetNumberOfFonts(bytes.data()) < 1 || !stbtt_InitFont(&info, bytes.data(), 0)) {
        Engine::Log::Error("Font: cannot read '" + path + "'; text will not be drawn");
        return false;
    }
    data_ = std::move(bytes);
    return true;
}

const Font::Atlas* Font::AtlasFor(float pixelSize) {
    if (data_.empty()) return nullptr;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 128);
    auto found = atlases_.find(size);
    if (found != atlases_.end()) return found->second.get();
    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = size;
    atlas->baked.resize(sizeof(stbtt_bakedchar) * kCharCount);
    std::vector<unsigned char> bitmap;
    // Grow the atlas until every glyph fits (BakeFontBitmap returns <= 0 otherwise).
    for (int side = 256; side <= 4096; side *= 2) {
        bitmap.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        const int rows =
            stbtt_BakeFontBitmap(data_.data(), 0, static_cast<float>(size), bitmap.data(), side, side, kFirstChar,
                                 kCharCount, reinterpret_cast<stbtt_bakedchar*>(atlas->baked.data()));
        if (rows > 0) {
            atlas->width = atlas->height = side;
            break;
        }
    }
    if (atlas->width == 0) return nullptr;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), 0);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(-descent) * scale;
    atlas->lineGap = static_cast<float>(gap) * scale;

    glGenTextures(1, &atlas->texture);
    glBindTexture(GL_TEXTURE_2D, atlas->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return atlases_.emplace(size, std::move(atlas)).first->second.get();
}

float Font::Measure(const Atlas& atlas, std::string_view utf8) const {
    float width = 0.0f;
    for (int c : DecodeUtf8(utf8)) width += Chars(atlas)[Glyph(c) - kFirstChar].xadvance;
    return width;
}

void Font::LayoutLine(const Atlas& atlas, std::string_view utf8, float& x, float baseline,
                      std::vector<GlyphQuad>& out) const {
    for (int c : DecodeUtf8(utf8)) {
        stbtt_aligned_quad q;
        float y = baseline;
        stbtt_GetBakedQuad(Chars(atlas), atlas.width, atlas.height, Glyph(c) - kFirstChar, &x, &y, &q, 1);
        if (c != ' ') out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
    }
}

std::vector<int> Font::DecodeUtf8(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        int cp = length == 1 ? b : b & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cont >> 6) != 2) valid = false;
            cp = (cp << 6) | (cont & 0x3F);
        }
        out.push_back(valid ? cp : '?');
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

} // namespace Render
