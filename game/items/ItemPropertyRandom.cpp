/*
 * Holds one process-wide generator, seeded from the random device at first use; SeedRandom
 * restarts its sequence.
 */
#include "game/items/ItemPropertyRandom.h"

namespace Emberwild::ItemProperty {

std::mt19937& SharedRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

void SeedRandom(std::uint32_t seed) { SharedRandom().seed(seed); }

} // namespace Emberwild::ItemProperty
