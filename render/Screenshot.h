#pragma once
// Pictures of the frame just drawn (before it is shown), read back from the
// GL back buffer: as pixels for tests, or as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace Render {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows bottom to top, as GL reads them

    // Pixel (x, y) with y measured from the top, as image viewers show it.
    const std::uint8_t* PixelFromTop(int x, int y) const;
};

class Screenshot {
public:
    static Image Read(int width, int height);
    // False with a log line when the file cannot be written.
    static bool SavePng(const std::string& path, int width, int height);
    static bool SavePng(const std::string& path, const Image& image);
};

} // namespace Render
