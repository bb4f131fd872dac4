/*
 * Fills the world around one point with the crowd the benchmark measures, laying everything out on
 * rings by index, so equal arguments give equal positions. Base pieces and creatures are copied
 * straight from templates, while stations and boxes go through NetworkInstantiate. Filling is a
 * separate step: Refuel and FillBoxes work on the lists that PlaceStations and PlaceBoxes return.
 */
#include "bench/game/CrowdedForestBenchScene.h"

#include <cmath>
#include <memory>

#include "base/math/Quaternion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/ai/brain/AIBrain.h"
#include "game/core/GameController.h"
#include "game/items/SavableItem.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/stations/LootObject.h"
#include "game/stations/SmeltingStation.h"

namespace Emberwild::Bench {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

constexpr float kSide = 4.0f;       // a foundation's side, metres
constexpr float kStorey = 3.0f;     // a wall's height
constexpr float kFoundation = 0.5f; // a foundation's top
constexpr int kCells = 10;          // a base is kCells x kCells foundations

// Index 0 lies on +X and the angle grows towards +Z, so with a count of 4, index 1 is straight
// along +Z. The height stays that of `at`. `count` must not be zero; callers ensure this by
// looping only while i < count.
Vector3 OnRing(Vector3 at, int i, int count, float radius) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    return at + Vector3{std::cos(angle) * radius, 0, std::sin(angle) * radius};
}

struct Placer {
    int left;
    // Held by reference, so the callback must outlive the placer.
    const std::function<void()>& meanwhile;
    bool Put(const char* name, Vector3 at, float yaw = 0) {
        // This is what cuts a base short: PlaceBase keeps looping, but its remaining calls do
        // nothing.
        if (left <= 0) return false;
        Engine::Templates::Instantiate(name, at, Quaternion::Euler(0, yaw, 0));
        // Tests the pieces still to come, not those placed: 1000 pieces call back with 800, 600,
        // 400, 200 and 0 left.
        if (--left % 200 == 0 && meanwhile) meanwhile();
        return true;
    }
};

// A house of two storeys on every cell: per cell a foundation, a wall on its
// south and west edges per storey, a floor between the storeys, a roof.
void PlaceBase(Placer& p, Vector3 corner) {
    for (int x = 0; x < kCells; ++x)
        for (int z = 0; z < kCells; ++z) {
            // `c` is the middle of the cell, hence the walls half a side away from it.
            const Vector3 c = corner + Vector3{static_cast<float>(x) * kSide, 0, static_cast<float>(z) * kSide};
            p.Put("Placement/Wooden Foundation", c);
            for (int storey = 0; storey < 2; ++storey) {
                // Walls stand at 0.5 and 3.5 m, which puts the floor at 3.5 m and the roof at 6.5
                // m.
                const float y = kFoundation + static_cast<float>(storey) * kStorey;
                p.Put("Placement/Wooden Wall", c + Vector3{0, y, -kSide / 2});
                p.Put("Placement/Wooden Wall", c + Vector3{-kSide / 2, y, 0}, 90);
            }
            p.Put("Placement/Wooden Floor", c + Vector3{0, kFoundation + kStorey, 0});
            p.Put("Placement/Wooden Roof", c + Vector3{0, kFoundation + 2 * kStorey, 0});
        }
}

void Put(ItemHolder& holder, const char* name, int amount) {
    ItemDataPtr data;
    // An unknown name leaves the slot as it was.
    if (GameController::ItemDatabase->FindItemByName(name, data))
        holder.SetItem(std::make_shared<SavableItem>(data, amount));
}

} // namespace

std::vector<AI::AIBrain*> SpawnCreatures(int count, Vector3 at) {
    std::vector<AI::AIBrain*> brains;
    for (int i = 0; i < count; ++i) {
        const bool chaser = i % 2 == 0;
        const float distance = chaser ? 12.0f : 45.0f + static_cast<float>(i % 5) * 4.0f;
        const Vector3 place = OnRing(at, i, count, distance);
        // Yaw 0 looks along +Z, so atan2 takes x first; 57.29578 turns radians into degrees.
        const float yaw = std::atan2(at.x - place.x, at.z - place.z) * 57.29578f + (chaser ? 0.0f : 180.0f);
        Engine::GameObject* creature =
            Engine::Templates::Instantiate("Animals/Cannibal", place, Quaternion::Euler(0, yaw, 0));
        if (creature) brains.push_back(creature->GetComponent<AI::AIBrain>());
    }
    return brains;
}

int PlaceBases(int count, Vector3 at, const std::function<void()>& meanwhile) {
    Placer placer{count, meanwhile};
    // Seven pieces a cell: a foundation, four walls, a floor and a roof, so 700 a base.
    const int perBase = kCells * kCells * 7;
    // Rounds up: 1500 pieces need 3 bases, the last getting only 100. A count of 0 gives no bases.
    const int bases = (count + perBase - 1) / perBase;
    const float half = kSide * kCells / 2;
    for (int b = 0; b < bases; ++b) PlaceBase(placer, OnRing(at, b, bases, 90.0f) - Vector3{half, 0, half});
    return count - placer.left;
}

std::vector<SmeltingStation*> PlaceStations(int count, Vector3 at) {
    std::vector<SmeltingStation*> stations;
    for (int i = 0; i < count; ++i) {
        const char* path = i % 2 == 0 ? "Placement/Campfire" : "Placement/Furnace";
        // Objects that fail to appear or lack the component are left out, so the list can be
        // shorter than `count`.
        if (Engine::GameObject* o = NetworkInstantiate(path, OnRing(at, i, count, 20.0f), Quaternion::Identity()))
            if (auto* station = o->GetComponent<SmeltingStation>()) stations.push_back(station);
    }
    return stations;
}

void Refuel(const std::vector<SmeltingStation*>& stations) {
    for (SmeltingStation* s : stations) {
        Put(*s->FuelSlot, "Charcoal", 50);
        Put(*s->InputSlot, "Iron Ore", 30);
    }
}

std::vector<LootObject*> PlaceBoxes(int count, Vector3 at) {
    std::vector<LootObject*> boxes;
    for (int i = 0; i < count; ++i) {
        // Four staggered radii from 26 to 30.5 m, outside the stations' 20 m ring.
        const Vector3 place = OnRing(at, i, count, 26.0f + static_cast<float>(i % 4) * 1.5f);
        if (Engine::GameObject* o = NetworkInstantiate("Placement/Storage Box", place, Quaternion::Identity()))
            if (auto* box = o->GetComponent<LootObject>()) boxes.push_back(box);
    }
    return boxes;
}

void FillBoxes(const std::vector<LootObject*>& boxes) {
    static const char* const kLoot[] = {"Wood", "Stone", "Fibre", "Cloth", "Rope", "Nails", "Berries", "Arrow"};
    for (LootObject* box : boxes)
        for (std::size_t i = 0; i < box->ItemHolders.size(); ++i) Put(*box->ItemHolders[i], kLoot[i % 8], 5);
}

} // namespace Emberwild::Bench
