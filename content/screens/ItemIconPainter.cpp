/*
 * Paints item icons in memory and hands them to the sprite library. RegisterIcons walks the
 * database and calls Paint for each item; Paint takes the shape from the category and the colour
 * and letters from the name, then layers a dark shape, a smaller bright one and the text. No state
 * is kept between calls, so the same item and size lead to the same shape, colour and letters.
 * Registration has to run before anything looks an icon up by its id.
 */
#include "content/screens/ItemIconPainter.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>

#include "content/screens/GlyphRasterizer.h"
#include "engine/sprites/SpriteLibrary.h"

namespace Emberwild::Content {

namespace {

// Gives 16 tests per pixel, so coverage moves in steps of 1/16. The cost grows with the square: a
// 64 pixel icon needs 65,536 tests per layer, and 8 samples would need four times that.
constexpr int kSamples = 4; // per axis, for smooth edges

// Whether the point (x, y in -1..1, y up) lies inside the shape.
bool Inside(IconShape shape, float x, float y) {
    // The shapes are symmetric left to right, so x can be folded to its absolute value. Triangle
    // and Shield still need the signed y, as their top and bottom differ.
    float ax = std::fabs(x), ay = std::fabs(y);
    switch (shape) {
    case IconShape::Circle: return x * x + y * y <= 1.0f;
    case IconShape::Diamond: return ax + ay <= 1.0f;
    // The half width shrinks linearly towards the tip: 0.99 at the base (y = -0.8), 0.55 at y = 0
    // and zero at y = 1.
    case IconShape::Triangle: return y >= -0.8f && ax <= (1.0f - y) * 0.55f && y <= 1.0f;
    case IconShape::Shield:
        // A flat-sided upper part sits on the lower half of an ellipse centred at y = -0.1. Its
        // half width there is the root of 0.72, about 0.85, which meets the straight sides without
        // a step; its lowest point is y = -1.
        return ax <= 0.85f && (y >= -0.1f ? y <= 0.9f : x * x / 0.72f + (y + 0.1f) * (y + 0.1f) / 0.81f <= 1.0f);
    case IconShape::Square: return ax <= 0.85f && ay <= 0.85f;
    case IconShape::Brick: return ax <= 0.95f && ay <= 0.6f;
    case IconShape::RoundedSquare: {
        // Distance past the corner centre at 0.6. Along a straight side one of the two is zero; in
        // a corner both count and must stay within radius 0.3 (0.09 squared), which ends at the
        // 0.9 edge.
        float dx = std::fmax(ax - 0.6f, 0.0f), dy = std::fmax(ay - 0.6f, 0.0f);
        return ax <= 0.9f && ay <= 0.9f && dx * dx + dy * dy <= 0.09f;
    }
    }
    return false;
}

// Covers the image with the shape scaled by `scale` about the centre.
void FillShape(Engine::SpriteImage& image, IconShape shape, float scale, Engine::Color color) {
    // Half the width serves both axes, so the shape is centred vertically only in a square image.
    const float half = image.width * 0.5f;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the middle of their subcell. In a 64 pixel image at scale
                    // 0.92 the first one is (0.125 - 32) / 29.44, about -1.08, which is outside
                    // every shape and leaves a clear margin.
                    float x = (px + (sx + 0.5f) / kSamples - half) / (half * scale);
                    // Image rows run downwards while the shapes expect y up, hence the swapped
                    // subtraction.
                    float y = (half - (py + (sy + 0.5f) / kSamples)) / (half * scale);
                    hits += Inside(shape, x, y) ? 1 : 0;
                }
            // Coverage becomes the blend strength: 8 hits of 16 mix the colour in at one half, and
            // untouched pixels keep what they had.
            if (hits) image.Blend(px, py, color, static_cast<float>(hits) / (kSamples * kSamples));
        }
}

Engine::Color FromHue(float hue, float saturation, float value) {
    // Expects a hue of zero or more, where 1 is a full turn. For hue 0.5, saturation 0.55 and
    // value 0.8, h is 3, c and x are 0.44 and m is 0.36, giving the cyan (0.36, 0.8, 0.8).
    float h = std::fmod(hue, 1.0f) * 6.0f;
    float c = value * saturation, x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f)), m = value - c;
    float r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    return {r + m, g + m, b + m, 1.0f};
}

} // namespace

std::string ItemIconPainter::Initials(const std::string& itemName) {
    std::string initials;
    bool wordStart = true;
    for (char c : itemName) {
        // Digits count as letters and other characters end a word, so "Tier-2 Axe" gives "T2". The
        // cast matters because isalnum is undefined for negative char values.
        bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letter && wordStart && initials.size() < 2)
            initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = !letter;
    }
    return initials;
}

IconShape ItemIconPainter::ShapeFor(const std::string& category) {
    // Names must match exactly, including case; an unlisted category falls through to Square.
    if (category == "Resources") return IconShape::Circle;
    if (category == "Food") return IconShape::RoundedSquare;
    if (category == "Tools") return IconShape::Diamond;
    if (category == "Weapons") return IconShape::Triangle;
    if (category == "Clothing") return IconShape::Shield;
    if (category == "Building") return IconShape::Brick;
    return IconShape::Square;
}

Engine::Color ItemIconPainter::ColorFor(const std::string& itemName) {
    std::uint32_t hash = 2166136261u; // FNV-1a: stable across runs and machines
    // Reading bytes as unsigned keeps the hash equal on platforms where char is signed, and the
    // 32-bit multiplication wraps by definition.
    for (unsigned char c : itemName) hash = (hash ^ c) * 16777619u;
    return FromHue(static_cast<float>(hash % 360u) / 360.0f, 0.55f, 0.8f);
}

Engine::SpriteImage ItemIconPainter::Paint(const ItemData& item, int size) {
    Engine::SpriteImage image(size, size);
    if (image.width == 0) return image;
    IconShape shape = ShapeFor(item.Category());
    Engine::Color fill = ColorFor(item.Name());
    // The darker, larger copy goes first; the bright one then covers all but a rim, about 3 pixels
    // wide on the straight sides of a 64 pixel square.
    FillShape(image, shape, 0.92f, fill * Engine::Color(0.45f, 0.45f, 0.45f, 1.0f));
    FillShape(image, shape, 0.82f, fill);
    std::string initials = ItemIconPainter::Initials(item.Name());
    GlyphRasterizer::Default().DrawCentered(image, initials, size * (initials.size() > 1 ? 0.38f : 0.5f),
                                            Engine::Color::White());
    return image;
}

int ItemIconPainter::RegisterIcons(const ItemDatabase& database, int size) {
    int registered = 0;
    for (const ItemCategory& category : database.Categories())
        for (const auto& item : category.Items()) {
            if (!item) continue;
            const std::string& id = item->Icon().empty() ? item->Name() : item->Icon();
            // The count goes up per registration, not per distinct id, so two items sharing an
            // icon path count twice. Null items are skipped and not counted.
            Engine::SpriteLibrary::Register(id, std::make_shared<Engine::SpriteImage>(Paint(*item, size)));
            ++registered;
        }
    return registered;
}

} // namespace Emberwild::Content
