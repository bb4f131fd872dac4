/*
 * Copies the GL back buffer into memory and writes such copies as PNG files. Pixels keep GL's row
 * order from Read on, and PixelFromTop and SavePng each turn it over at their own end. Read needs
 * a current GL context.
 */
#include "render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace Render {

const std::uint8_t* Image::PixelFromTop(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    // With a height of 600, y = 0 reads row 599, the last one stored.
    const std::size_t row = static_cast<std::size_t>(height - 1 - y);
    return rgba.data() + (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
}

Image Screenshot::Read(int width, int height) {
    Image image;
    // An empty size gives a 0 x 0 image, which SavePng refuses.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The back buffer has no alpha channel we care about; a PNG should be opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Screenshot::SavePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        Engine::Log::Error("Screenshot: nothing to save to '" + path + "'");
        return false;
    }
    // GL rows run bottom to top; PNG rows top to bottom.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
    // The flip setting is global to stb, so it is put back for other writers.
    stbi_flip_vertically_on_write(0);
    if (!ok) Engine::Log::Error("Screenshot: cannot write '" + path + "'");
    return ok != 0;
}

bool Screenshot::SavePng(const std::string& path, int width, int height) { return SavePng(path, Read(width, height)); }

} // namespace Render
