#pragma once
// The crowded forest: what a long-played room holds around its players.
// Bases of foundations, walls, floors and roofs on rings around the centre
// (local copies: more than one player's share of networked objects),
// burning campfires and furnaces, filled storage boxes and creatures
// between them, placed by the master as a room's requests are. Needs the
// map loaded and this client the room's master.
#include "base/math/Vector3.h"

namespace Emberwild::Scenarios {

struct CrowdedForestSettings {
    int pieces = 5000;    // building pieces, in bases of up to kBaseSide x kBaseSide foundations
    int fires = 20;       // campfires and furnaces, alternately, each lit with fuel
    int boxes = 100;      // storage boxes, each with a few items
    int creatures = 48;   // deer and cannibals, alternately
    float radius = 45.0f; // metres from the centre to the ring of bases
};

struct CrowdedForestCounts {
    int pieces = 0, fires = 0, boxes = 0, creatures = 0;
};

inline constexpr int kBaseSide = 6;

// What was made (fewer than asked where a template is missing).
CrowdedForestCounts BuildCrowdedForest(Engine::Vector3 centre, const CrowdedForestSettings& settings = {});

} // namespace Emberwild::Scenarios
