#pragma once
// The game's seedable random source (tests seed it for repeatable runs).
// Integer ranges exclude their upper bound; float ranges include both.
#include <cstdint>

namespace Emberwild::Random {

void Seed(std::uint32_t seed);
// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// A uniform float in [min, max].
float Range(float min, float max);

} // namespace Emberwild::Random
