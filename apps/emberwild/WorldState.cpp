/*
 * Turns the running scene into plain JSON for the state report, keeping nothing between calls.
 * WorldStateJson passes one array through a chain of helpers, which append an entry for each thing
 * they find, then adds the clock, the last gunshot and the felled indices beside it. Entries share
 * the keys kind, name and position, so a reader can filter on kind before looking at the rest.
 * What the scene lacks becomes null, an empty array or a left-out key, so a report can be taken
 * while parts are missing. AddCarriedState works apart from that chain and writes into an object
 * its caller owns.
 */
#include "apps/emberwild/WorldState.h"

#include "engine/core/GameObject.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "engine/animation/Animator.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/Camera.h"
#include "game/player/fp/FPHitscan.h"
#include "game/player/fp/FPManager.h"
#include "game/player/fp/ShaftedProjectile.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/player/SleepingBag.h"
#include "game/world/ItemPickup.h"
#include "game/world/Lamp.h"
#include "game/world/MineableObject.h"
#include "game/world/RocksManager.h"
#include "game/world/TimeOfDay.h"
#include "game/world/TreeManager.h"

using nlohmann::json;
using namespace Engine;

namespace Emberwild::Driver {
namespace {

json Vec(Vector3 v) { return json::array({v.x, v.y, v.z}); }

// Gives JSON null for an item without the property, so a reader can tell "has no durability" from
// a durability of 0.
json Durability(const SavableItem& item) {
    std::shared_ptr<ItemProperty::Value> durability;
    if (!item.FindPropertyValue("Durability", durability)) return nullptr;
    return durability->Float().Current();
}

json Object(const char* kind, const std::string& name, const Component& c) {
    return {{"kind", kind}, {"name", name}, {"position", Vec(c.transform().position())}};
}

void AddPickups(json& objects) {
    for (const ItemPickup* pickup : GameObject::FindObjectsOfType<ItemPickup>()) {
        // A pickup without an item is left out, since the name, amount and durability below are
        // all read through that pointer.
        if (!pickup->ItemToAdd) continue;
        json entry = Object("pickup", pickup->ItemToAdd->Name(), *pickup);
        entry["amount"] = pickup->ItemToAdd->CurrentInStack();
        entry["durability"] = Durability(*pickup->ItemToAdd);
        entry["mine"] = IsMine(pickup->gameObject());
        objects.push_back(entry);
    }
}

// Distances are measured from the local player, so without one no mineable is listed at all, even
// when both managers exist.
void AddMineables(json& objects, const TreeManager* trees, const RocksManager* rocks) {
    const PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    if (!hub) return;
    const Vector3 near = hub->transform().position();
    const auto add = [&](const MineableObject* m, const char* name, int index) {
        // Null slots and far objects are skipped here, after the caller has fixed the index. With
        // slot 1 empty and slots 0 and 2 near, the entries carry index 0 and 2, so an index still
        // points into the manager's own list. An object at exactly 60 is kept.
        if (!m || Vector3::Distance(m->transform().position(), near) > 60.0f) return;
        json entry = Object("mineable", name, *m);
        entry["index"] = index;
        entry["health"] = m->Health();
        objects.push_back(entry);
    };
    if (trees)
        for (std::size_t i = 0; i < trees->Trees().size(); ++i)
            add(trees->Trees()[i].Get(), "Tree", static_cast<int>(i));
    if (rocks)
        for (std::size_t i = 0; i < rocks->stones.size(); ++i)
            if (rocks->stones[i]) add(rocks->stones[i]->GetComponent<MineableObject>(), "Rock", static_cast<int>(i));
}

void AddCamp(json& objects) {
    for (const Lamp* lamp : GameObject::FindObjectsOfType<Lamp>()) {
        json entry = Object("lamp", lamp->gameObject().name(), *lamp);
        entry["state"] = lamp->State();
        // Every mode other than Manual and Both is written as TimeOfDay_Dependent, so a mode added
        // later would show under that name until it gets its own case.
        const Lamp::Mode mode = lamp->m_Mode;
        entry["mode"] =
            mode == Lamp::Mode::Manual ? "Manual" : (mode == Lamp::Mode::Both ? "Both" : "TimeOfDay_Dependent");
        objects.push_back(entry);
    }
    for (const SleepingBag* bag : GameObject::FindObjectsOfType<SleepingBag>()) {
        json entry = Object("sleeping_bag", bag->gameObject().name(), *bag);
        entry["owner_id"] = bag->OwnerId();
        entry["registered"] = bag->Registered();
        objects.push_back(entry);
    }
}

// States without a case of their own fall to the default and read as "flying".
const char* StateName(ShaftedProjectile::State state) {
    switch (state) {
    case ShaftedProjectile::State::Stuck: return "stuck";
    case ShaftedProjectile::State::Glanced: return "glanced";
    default: return "flying";
    }
}

void AddProjectiles(json& objects) {
    for (const ShaftedProjectile* projectile : GameObject::FindObjectsOfType<ShaftedProjectile>()) {
        json entry = Object("projectile", projectile->gameObject().name(), *projectile);
        entry["state"] = StateName(projectile->CurrentState());
        const Transform* parent = projectile->transform().parent();
        // Both branches are wrapped in json because the two sides of a conditional need a common
        // type. A projectile with no parent gets null.
        entry["parent"] = parent ? json(parent->gameObject().name()) : json(nullptr);
        objects.push_back(entry);
    }
}

// The holes are this screen's alone: only the local player's guns leave them.
void AddDecals(json& objects) {
    for (const FPHitscan* gun : GameObject::FindObjectsOfType<FPHitscan>(true))
        for (const Ref<GameObject>& decal : gun->Decals()) {
            // A gun's list can hold empty references, and these must be passed over before the
            // name and transform are read.
            if (!decal) continue;
            const Transform* parent = decal->transform().parent();
            objects.push_back({{"kind", "decal"},
                               {"name", decal->name()},
                               {"position", Vec(decal->transform().position())},
                               {"parent", parent ? json(parent->gameObject().name()) : json(nullptr)}});
        }
}

// A std::set iterates in ascending order, so the array comes out sorted and without duplicates: 7
// and 2 are written as [2, 7].
json Indices(const std::set<int>& indices) { return json(std::vector<int>(indices.begin(), indices.end())); }

// The painted trees drawn at no size: those felled in this room, as the terrain shows them.
json HiddenTreeInstances() {
    const Terrain* terrain = Terrain::activeTerrain();
    // No active terrain, or one without data, gives an empty array rather than null, so "hidden"
    // is an array in every case.
    if (!terrain || !terrain->terrainData()) return json::array();
    json hidden = json::array();
    const std::vector<TreeInstance>& instances = terrain->terrainData()->treeInstances();
    // Both scales must be exactly zero. The number stored is the position in the terrain's
    // instance list.
    for (std::size_t i = 0; i < instances.size(); ++i)
        if (instances[i].widthScale == 0.0f && instances[i].heightScale == 0.0f) hidden.push_back(i);
    return hidden;
}

// The last gunshot the creatures heard, or null.
json GunshotJson() {
    // Audio is tested first because the gunshot is read through it. With no Audio or no shot yet
    // the whole result is null.
    const std::shared_ptr<const Gunshot> shot =
        GameController::Audio ? GameController::Audio->LastGunshot.Get() : nullptr;
    if (!shot) return nullptr;
    const EntityEventHandler* shooter = shot->EntityThatShot.Get();
    return {{"position", Vec(shot->Position)},
            {"shooter", shooter ? json(shooter->gameObject().name()) : json(nullptr)}};
}

} // namespace

json WorldStateJson() {
    // Both managers are looked up once and serve twice, for the mineable entries and for the
    // felled lists. Either may be null.
    const TreeManager* trees = GameObject::FindObjectOfType<TreeManager>();
    const RocksManager* rocks = GameObject::FindObjectOfType<RocksManager>();
    json objects = json::array();
    AddPickups(objects);
    AddMineables(objects, trees, rocks);
    AddCamp(objects);
    AddProjectiles(objects);
    AddDecals(objects);
    json world{{"objects", objects}};
    // Without a clock, "time" and "time_state" are left out, not set to null. The normalized time
    // is scaled to hours: 0.25 gives 6 and 0.5 gives 12.
    if (const TimeOfDay* clock = TimeOfDay::Instance()) {
        world["time"] = clock->NormalizedTime() * 24.0f;
        world["time_state"] = clock->State.Is(TimeOfDayState::Night) ? "Night" : "Day";
    }
    world["gunshot"] = GunshotJson();
    world["felled"] = {{"trees", trees ? Indices(trees->Felled()) : json::array()},
                       {"rocks", rocks ? Indices(rocks->Broken()) : json::array()},
                       {"hidden", HiddenTreeInstances()}};
    return world;
}

json NoticesJson() {
    const MessageDisplayer* display = GameObject::FindObjectOfType<MessageDisplayer>(true);
    return display ? json(display->History()) : json::array();
}

// The state the held object's clips are in, or null without an animator.
json AnimatorState(const FPObject* object) {
    const Animator* animator = object ? object->GetComponent<Animator>() : nullptr;
    // One test covers no held object, no animator and no controller, because a null object already
    // yields a null animator.
    if (!animator || !animator->controller()) return nullptr;
    const AnimatorStateInfo info = animator->GetCurrentStateInfo();
    return info.state ? json(info.name()) : json(nullptr);
}

// What is out in the first-person view and the two fields of view.
json FirstPersonJson(const PlayerEventHandler& hub) {
    const FPManager* manager = hub.GetComponentInChildren<FPManager>(true);
    // Without a manager the result is null as a whole. With one, the object has all five keys, and
    // single values may be null.
    if (!manager) return nullptr;
    const FPObject* object = manager->EquippedObject();
    const Camera* world = manager->WorldCamera.Get();
    const Camera* fp = manager->m_FPCamera.Get();
    return {{"object", object ? json(object->ObjectName()) : json(nullptr)},
            {"drawn", object && object->IsEnabled},
            {"state", AnimatorState(object)},
            {"world_fov", world ? json(world->fieldOfView) : json(nullptr)},
            {"fp_fov", fp ? json(fp->fieldOfView) : json(nullptr)}};
}

// Sets keys on the object passed in and leaves its other keys alone. A health of exactly 0 counts
// as not alive.
void AddCarriedState(const PlayerEventHandler& hub, json& player) {
    player["fp"] = FirstPersonJson(hub);
    const std::shared_ptr<SavableItem> held = hub.EquippedItem.Get();
    player["held"] = held ? json(held->Name()) : json(nullptr);
    player["alive"] = hub.Health.Get() > 0.0f;
    player["last_sleep_position"] = Vec(hub.LastSleepPosition.Get());
}

} // namespace Emberwild::Driver
