#pragma once
// The random source behind the RandomInt and RandomFloat properties; seed it
// to make a run repeat.
#include <cstdint>
#include <random>

namespace Emberwild::ItemProperty {

std::mt19937& SharedRandom();
void SeedRandom(std::uint32_t seed);

} // namespace Emberwild::ItemProperty
