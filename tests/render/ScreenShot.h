#pragma once
// A PNG the game wrote, read back for the window tests: pixels from the
// top-left corner, as the screens' layouts place widgets.
#include <stb_image.h>

#include <cstddef>
#include <functional>
#include <string>

namespace Emberwild::Testing {

struct Rgb {
    int r, g, b;
};

class Shot {
public:
    explicit Shot(const std::string& path) { m_Pixels = stbi_load(path.c_str(), &m_Width, &m_Height, &m_Channels, 3); }
    ~Shot() { stbi_image_free(m_Pixels); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool Loaded() const { return m_Pixels != nullptr; }
    int Width() const { return m_Width; }
    // (x, y) from the top-left corner, as the screen's layout places widgets.
    Rgb At(int x, int y) const {
        const unsigned char* p = m_Pixels + (static_cast<std::size_t>(y) * m_Width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += test(At(x, y)) ? 1 : 0;
        return count;
    }

private:
    unsigned char* m_Pixels = nullptr;
    int m_Width = 0, m_Height = 0, m_Channels = 0;
};

} // namespace Emberwild::Testing
