/*
 * Loads font files once per path into a process-wide cache and decodes UTF-8 text into code
 * points. Load keeps the file's bytes beside the stb_truetype info, which points into them, so the
 * two must live and die together. A failed path is cached as null.
 */
#include "engine/text/FontFace.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace Engine {

// Defined here because deleting m_Info needs the complete stbtt_fontinfo type, which the header
// only declares.
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const FontFace>> loaded; // null: failed once, not retried
    // Held while the file is read, so two threads asking for one path cannot load it twice.
    const std::lock_guard lock(mutex);
    if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
    std::ifstream file(path, std::ios::binary);
    std::shared_ptr<FontFace> face(new FontFace);
    face->m_Path = path;
    face->m_Bytes.assign(std::istreambuf_iterator<char>(file), {});
    face->m_Info = std::make_unique<stbtt_fontinfo>();
    const unsigned char* bytes = face->m_Bytes.data();
    const bool ok = !face->m_Bytes.empty() && stbtt_GetNumberOfFonts(bytes) >= 1 &&
                    stbtt_InitFont(face->m_Info.get(), bytes, stbtt_GetFontOffsetForIndex(bytes, 0));
    if (!ok) {
        Log::Error("Font: cannot read '" + path + "'; its text will not be drawn");
        face.reset();
    }
    return loaded.emplace(path, face).first->second;
}

bool FontFace::HasGlyph(int codepoint) const { return stbtt_FindGlyphIndex(m_Info.get(), codepoint) != 0; }

std::vector<int> FontFace::DecodeUtf8(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
        int cp = length == 1 ? b : b & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cont >> 6) != 2) valid = false;
            cp = (cp << 6) | (cont & 0x3F);
        }
        out.push_back(valid ? cp : '?');
        // After a bad sequence only one byte is skipped, so a valid character starting inside it
        // is still found.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

} // namespace Engine
