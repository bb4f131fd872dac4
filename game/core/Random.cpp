/*
 * Draws integers and floats from one generator shared by the whole program, seeded from the
 * system's random device until Seed replaces that state.
 */
#include "game/core/Random.h"

#include <cmath>
#include <random>

namespace Emberwild::Random {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

void Seed(std::uint32_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution is half-open; widening to the next float makes max reachable.
    float value = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Generator());
    // The widened interval can yield a value just above max, which is cut back here.
    return value > max ? max : value;
}

} // namespace Emberwild::Random
