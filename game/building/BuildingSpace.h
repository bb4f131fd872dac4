#pragma once
#include <cstdint>

namespace Emberwild::Building {

// The kind of space a piece fills in a socket. Stored as its number, so the
// values never change.
enum class BuildingSpace : std::int32_t {
    None = 0,
    Foundation = 1,
    Pillar = 2,
    Wall = 5,
    Floor = 10,
    Roof = 15,
    OuterStairs = 20,
    InnerStairs = 25,
    Door = 30,
    Window = 35,
};

} // namespace Emberwild::Building
