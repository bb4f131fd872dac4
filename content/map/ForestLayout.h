#pragma once
// Where the forest map's landmarks are, in world metres. The terrain, the
// scene and the tests all read this one description.
#include <array>

#include "base/math/Vector3.h"

namespace Emberwild::Content {

struct ForestLayout {
    static constexpr float kSize = 512.0f;          // metres per side, centred on the origin
    static constexpr float kMaxHeight = 60.0f;      // metres
    static constexpr int kResolution = 257;         // height samples per side
    static constexpr float kWaterLevel = 3.0f;      // metres
    static constexpr float kClearingRadius = 45.0f; // flat and free of trees around each spawn point
    static constexpr float kTreeSpacing = 7.0f;     // metres between tree candidates

    // Spawn points face +Z (yaw 0): the open ground lies ahead of them.
    static constexpr std::array<Engine::Vector3, 3> kSpawnPoints{
        {{-40.0f, 0.0f, -60.0f}, {-130.0f, 0.0f, 70.0f}, {70.0f, 0.0f, -150.0f}}};
    static constexpr Engine::Vector3 kLakeCentre{110.0f, 0.0f, 70.0f};
    static constexpr float kLakeRadius = 55.0f;
    // The climbing tower stands 14 m to the left of the second spawn point
    // (the first one a seeded run picks), its ladder facing the spawn.
    static constexpr Engine::Vector3 kTowerCentre{-144.0f, 0.0f, 70.0f};
    static constexpr Engine::Vector3 kTowerSize{4.0f, 7.0f, 4.0f};
    // Cannibal camps come alive at night, deer meadows by day.
    static constexpr std::array<Engine::Vector3, 4> kCamps{
        {{-130.0f, 0.0f, 150.0f}, {40.0f, 0.0f, 180.0f}, {150.0f, 0.0f, -60.0f}, {-170.0f, 0.0f, -120.0f}}};
    static constexpr std::array<Engine::Vector3, 3> kMeadows{
        {{-60.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 110.0f}}};
};

} // namespace Emberwild::Content
