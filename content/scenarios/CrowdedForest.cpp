/*
 * Fills the map around a centre with bases, fires, storage boxes and creatures, and returns how
 * many of each were really made. Positions come from one ring helper that also finds the ground
 * height. Building pieces go through PlaceLocally, the rest through NetworkInstantiate. A missing
 * template yields null in both, and the caller leaves that object out of its count.
 */
#include "content/scenarios/CrowdedForest.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/terrain/Terrain.h"
#include "game/core/GameController.h"
#include "game/items/ItemDatabase.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"
#include "game/stations/LootObject.h"
#include "game/stations/SmeltingStation.h"
#include "net/client/NetworkClient.h"

using namespace Engine;

namespace Emberwild::Scenarios {
namespace {

constexpr float kSide = 4.0f, kFoundationHeight = 0.5f, kWallHeight = 3.0f;

// The sampled height is relative to the terrain, so the terrain's own y is added. Without an
// active terrain the ground counts as 0.
float Ground(float x, float z) {
    const Terrain* terrain = Terrain::activeTerrain();
    return terrain ? terrain->SampleHeight({x, 0, z}) + terrain->GetPosition().y : 0.0f;
}

// Placements carry one value, the user id, or an empty string when there is no client; other
// paths, such as the animals, carry none.
Net::Values OwnerData(const std::string& path) {
    Net::Values data;
    if (path.starts_with("Placement/")) {
        const Net::NetworkClient* client = NetworkService::Client();
        data.emplace_back(client ? client->GetAuthValues().userId : std::string{});
    }
    return data;
}

// As a room request is placed: the requesting player's id travels with it.
GameObject* Place(const std::string& path, Vector3 at, float yaw) {
    if (!Templates::Has(path)) return nullptr;
    return NetworkInstantiate(path, at, Quaternion::Euler(0.0f, yaw, 0.0f), OwnerData(path));
}

// A room lends one player 1000 networked objects, fewer than the pieces a
// crowded forest holds: pieces are local copies that hear the same
// instantiation data, so they look, collide and report as placed ones.
GameObject* PlaceLocally(const std::string& path, Vector3 at, float yaw) {
    // Does by hand what follows a networked placement: make the object, name it, then tell its
    // listeners. The info holds the same owner data as Place sends, and the search for listeners
    // includes inactive children.
    const Quaternion rotation = Quaternion::Euler(0.0f, yaw, 0.0f);
    GameObject* object = Templates::Has(path) ? Templates::Instantiate(path, at, rotation) : nullptr;
    if (!object) return nullptr;
    NetworkService::NameAfterTemplate(*object, path);
    const Net::NetworkClient* client = NetworkService::Client();
    const Net::ActorNumber actor = client ? client->LocalActor() : Net::kNoActor;
    const Net::InstantiationInfo info{path, at, rotation, 0, {}, actor, true, OwnerData(path)};
    for (INetworkInstantiated* listener : object->GetComponentsInChildren<INetworkInstantiated>(true))
        listener->OnNetworkInstantiate(info);
    return object;
}

// Gives -1 when there is no database or no item of that name, which LightFires tests before it
// stocks a station.
int ItemId(const char* name) {
    ItemDataPtr item;
    const auto database = GameController::ItemDatabase;
    return database && database->FindItemByName(name, item) ? item->Id() : -1;
}

// One storey on a square of foundations: walls round the edge, a floor-high
// roof over each tile. Stops at `budget` pieces.
int BuildBase(Vector3 corner, int budget) {
    int made = 0;
    const auto place = [&](const char* name, Vector3 at, float yaw) {
        // The budget is tested first, so nothing more is made once it is spent. A piece whose
        // template is missing doesn't use it up.
        if (made < budget && PlaceLocally(std::string("Placement/") + name, at, yaw)) ++made;
    };
    // The ground is sampled once, at the middle of the base, so all tiles share one level on
    // sloping land too.
    const float ground = Ground(corner.x + kSide * kBaseSide * 0.5f, corner.z + kSide * kBaseSide * 0.5f);
    const float top = ground + kFoundationHeight;
    for (int z = 0; z < kBaseSide; ++z)
        for (int x = 0; x < kBaseSide; ++x) {
            const Vector3 tile{corner.x + kSide * (static_cast<float>(x) + 0.5f), ground,
                               corner.z + kSide * (static_cast<float>(z) + 0.5f)};
            place((x + z) % 2 ? "Stone Foundation" : "Wooden Foundation", tile, 0.0f);
            // Walls stand on the tile's outer edge, half a side (2 m) from its centre, turned to
            // suit their side. A corner tile passes two of these tests and gets two walls, which
            // makes 24 round a base of 6 by 6. The doorway and the window take the place of one
            // wall each, so the count stays the same.
            if (z == 0) place("Wooden Wall", {tile.x, top, tile.z - kSide * 0.5f}, 0.0f);
            if (z == kBaseSide - 1)
                place(x == 2 ? "Wooden Doorway" : "Wooden Wall", {tile.x, top, tile.z + kSide * 0.5f}, 180.0f);
            if (x == 0) place("Stone Wall", {tile.x - kSide * 0.5f, top, tile.z}, 90.0f);
            if (x == kBaseSide - 1)
                place(z == 3 ? "Wooden Window" : "Stone Wall", {tile.x + kSide * 0.5f, top, tile.z}, -90.0f);
            place("Wooden Floor", {tile.x, top + kWallHeight, tile.z}, 0.0f);
            place("Wooden Roof", {tile.x, top + kWallHeight + 0.2f, tile.z}, 0.0f);
        }
    return made;
}

// Splits the circle into `count` equal steps, with `turn` as a fraction of a step. With count 12,
// index 3 and no turn the angle is 90 degrees, straight along z from the centre. The centre's y is
// unused, since the height comes from the ground. A count of 0 must not reach the division; the
// callers' loops see to that.
Vector3 OnRing(Vector3 centre, float radius, int i, int count, float turn = 0.0f) {
    const float angle = (static_cast<float>(i) + turn) / static_cast<float>(count) * 6.2831853f;
    const float x = centre.x + std::cos(angle) * radius, z = centre.z + std::sin(angle) * radius;
    return {x, Ground(x, z), z};
}

// With the default radius of 45 the fires stand 24.75 m out, outside the boxes and inside the
// creatures.
int LightFires(Vector3 centre, const CrowdedForestSettings& s) {
    const int wood = ItemId("Wood"), ore = ItemId("Iron Ore");
    int made = 0;
    for (int i = 0; i < s.fires; ++i) {
        GameObject* station = Place(i % 2 ? "Placement/Furnace" : "Placement/Campfire",
                                    OnRing(centre, s.radius * 0.55f, i, s.fires), 0.0f);
        if (!station) continue;
        ++made;
        if (auto* smelting = station->GetComponent<SmeltingStation>(); smelting && wood >= 0) {
            // The stock goes in first, so that CheckFuel looks at a station that already holds its
            // wood.
            smelting->SetItems(wood, 50, ore, 10);
            smelting->CheckFuel();
        }
    }
    return made;
}

int FillBoxes(Vector3 centre, const CrowdedForestSettings& s) {
    const std::array<int, 3> items{ItemId("Wood"), ItemId("Stone"), ItemId("Berries")};
    int made = 0;
    for (int i = 0; i < s.boxes; ++i) {
        // Four staggered distances, 15.75 to 21.75 m at the default radius. The factor 37 varies
        // the yaw: box 1 is turned 37 degrees, box 10 is turned 10.
        GameObject* box = Place("Placement/Storage Box", OnRing(centre, s.radius * 0.35f + (i % 4) * 2.0f, i, s.boxes),
                                static_cast<float>(i * 37 % 360));
        if (!box) continue;
        ++made;
        if (auto* loot = box->GetComponent<LootObject>())
            loot->SetLootItems({items[0], items[1], items[2]}, {20, 10, 5}, {-1, -1, -1});
    }
    return made;
}

} // namespace

CrowdedForestCounts BuildCrowdedForest(Vector3 centre, const CrowdedForestSettings& s) {
    CrowdedForestCounts counts;
    // Three pieces a tile (foundation, floor, roof) plus the walls: 108 + 24 = 132. The division
    // rounds up, so 5000 pieces need 38 bases, the last with a budget of 116. The number of bases
    // also ends the loop when missing templates keep the total short.
    const int perBase = kBaseSide * kBaseSide * 3 + kBaseSide * 4;
    const int bases = (s.pieces + perBase - 1) / perBase;
    // Bases on rings that widen as they fill, so none stands on another.
    for (int b = 0; b < bases && counts.pieces < s.pieces; ++b) {
        // Twelve bases to a ring, and each further ring is 38.4 m wider. Odd rings are turned by
        // half a step, so their bases face the gaps of the ring before.
        const int ring = b / 12, onRing = b % 12;
        const Vector3 at = OnRing(centre, s.radius + static_cast<float>(ring) * kSide * kBaseSide * 1.6f, onRing, 12,
                                  ring % 2 ? 0.5f : 0.0f);
        const float half = kSide * kBaseSide * 0.5f;
        // OnRing gives the middle of the base but BuildBase wants its corner, hence the shift by
        // half a side. The y of 0 is not used, as BuildBase samples the ground itself.
        counts.pieces += BuildBase({at.x - half, 0.0f, at.z - half}, s.pieces - counts.pieces);
    }
    counts.fires = LightFires(centre, s);
    counts.boxes = FillBoxes(centre, s);
    for (int i = 0; i < s.creatures; ++i)
        if (Place(i % 2 ? "Animals/Cannibal" : "Animals/Deer",
                  OnRing(centre, s.radius * 0.8f, i, s.creatures) + Vector3{0, 0.5f, 0}, 0.0f))
            ++counts.creatures;
    Log::Info("[Scenario] - crowded forest: " + std::to_string(counts.pieces) + " pieces, " +
              std::to_string(counts.fires) + " fires, " + std::to_string(counts.boxes) + " boxes, " +
              std::to_string(counts.creatures) + " creatures");
    return counts;
}

} // namespace Emberwild::Scenarios
