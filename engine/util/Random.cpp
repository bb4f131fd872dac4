/*
 * Draws numbers, points and rotations from one shared Mersenne Twister stream. Each draw advances
 * that stream, so after InitState the same calls in the same order repeat the same results.
 */
#include "engine/util/Random.h"

#include <cmath>
#include <random>

#include "base/math/Mathf.h"

namespace Engine {
namespace {

std::mt19937& Stream() {
    static std::mt19937 stream(std::random_device{}());
    return stream;
}

// Uniform in [0, n) without modulo bias worth noticing (multiply-shift).
std::uint32_t Below(std::uint32_t n) {
    // The high half of the product is below n: a draw of 0x80000000 with n 6 gives 3.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Stream()()) * n) >> 32);
}

} // namespace

void Random::InitState(std::uint32_t seed) { Stream().seed(seed); }

std::uint32_t Random::NextUInt() { return Stream()(); }

int Random::Range(int min, int max) {
    // Returns without drawing, so the stream does not advance.
    if (min == max) return min;
    if (min < max)
        return min + static_cast<int>(Below(static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min)));
    // The max argument stays excluded when the bounds are reversed: Range(5, 2) gives 3, 4 or 5.
    return max + 1 + static_cast<int>(Below(static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max)));
}

// Dividing by the largest draw makes both 0 and 1 possible results.
float Random::value() { return static_cast<float>(static_cast<double>(Stream()()) / 4294967295.0); }

float Random::Range(float min, float max) {
    float r = min + (max - min) * value();
    // Rounding must not step outside the bounds.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

Vector3 Random::insideUnitSphere() {
    while (true) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube's corners are redrawn, which keeps the density even; the number of
        // draws therefore varies.
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    while (true) {
        Vector3 p = insideUnitSphere();
        float m = p.Magnitude();
        // Very short vectors are redrawn, since dividing by a length near zero would magnify
        // rounding errors.
        if (m > 1e-4f) return p / m;
    }
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion Random::rotation() {
    // Shoemake's method: uniform on the unit 3-sphere.
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    // The squares of a and b sum to 1, so normalizing only removes rounding error.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).Normalized();
}

} // namespace Engine
