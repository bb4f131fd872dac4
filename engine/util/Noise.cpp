/*
 * Computes gradient noise by hashing the four corners of the cell around a point into directions
 * and blending their contributions. A lazily built permutation table supplies the hashes, so
 * results depend on nothing but the coordinates.
 */
#include "engine/util/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

// A fixed shuffle of 0..255 made once from a fixed seed, doubled to skip wrapping.
const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x9E3779B9u;
        // Swapping downwards from the end only reorders the values, so each of 0..255 still occurs
        // exactly once.
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u; // fixed LCG: the table must not change between runs
            // The low bits of such a generator repeat with short periods, so they are shifted out
            // before the remainder.
            int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
            std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
        }
        std::array<std::uint8_t, 512> doubled{};
        for (std::size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float Grad(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float Noise::Perlin(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // The pattern repeats every 256 units; the mask also takes cell -1 to 255.
    const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    // The largest index is 255 + 1 = 256, within the doubled table, where entry 256 equals entry 0
    // and closes the period.
    auto at = [&](int i, int j) { return p[static_cast<std::size_t>(p[static_cast<std::size_t>(i)] + j)]; };
    // Each corner receives the offset from itself to the point, hence the -1 on the far sides.
    const float n00 = Grad(at(xi, yi), dx, dy);
    const float n10 = Grad(at(xi + 1, yi), dx - 1, dy);
    const float n01 = Grad(at(xi, yi + 1), dx, dy - 1);
    const float n11 = Grad(at(xi + 1, yi + 1), dx - 1, dy - 1);
    const float nx0 = n00 + u * (n10 - n00);
    const float nx1 = n01 + u * (n11 - n01);
    const float n = nx0 + v * (nx1 - nx0); // within [-1, 1] for these gradients
    const float r = 0.5f * (n + 1.0f);
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

} // namespace Engine
