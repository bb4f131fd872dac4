/*
 * Turns the fighting side of the running game into state-file JSON and keeps a log of the network
 * calls the client sends. WatchSentRpcs comes first: it empties the log and hangs an observer on
 * the network client, which from then on adds one entry per sent call. AddCombatPlayerState and
 * AddCombatState read the live objects whenever a report is wanted and write their keys into JSON
 * the caller owns. The log is shared through SentLog, and a report copies it without emptying it,
 * so a later report repeats the earlier calls.
 */
#include "apps/emberwild/CombatState.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/player/FootstepPlayer.h"
#include "game/player/MouseLook.h"
#include "game/player/SurfaceData.h"
#include "game/vitals/EntityDeathHandler.h"
#include "game/vitals/LootOnDeath.h"
#include "game/vitals/Ragdoll.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json Vec(Engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// The function-local static lives for the whole process, not per world, which is why WatchSentRpcs
// clears it before a new recording starts.
std::vector<json>& SentLog() {
    static std::vector<json> sent;
    return sent;
}

const char* TargetName(Net::RpcTarget target) {
    switch (target) {
    case Net::RpcTarget::All: return "All";
    case Net::RpcTarget::Others: return "Others";
    case Net::RpcTarget::AllBuffered: return "AllBuffered";
    case Net::RpcTarget::OthersBuffered: return "OthersBuffered";
    case Net::RpcTarget::MasterClient: return "MasterClient";
    case Net::RpcTarget::Player: return "Player";
    }
    // Reached only by a value outside the listed targets; the key is then an empty string.
    return "";
}

// Picks the JSON form by the type the variant holds: vectors and quaternions become arrays in x,
// y, z, w order, and a nested ValueArray recurses, so arrays inside arrays keep their shape. Types
// without a branch of their own go to the last one and must convert to json directly, or this does
// not compile.
json ValueJson(const Net::Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                // The value is written as text such as "nan" or "inf", so a reader can meet a
                // string where it expects a number.
                if (!std::isfinite(v)) return std::to_string(v); // JSON has no NaN
                return v;
            } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
                return json::array({v.x, v.y});
            } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
                return json::array({v.x, v.y, v.z});
            } else if constexpr (std::is_same_v<T, Engine::Quaternion>) {
                return json::array({v.x, v.y, v.z, v.w});
            } else if constexpr (std::is_same_v<T, Net::ValueArray>) {
                json out = json::array();
                for (const Net::Value& item : v) out.push_back(ValueJson(item));
                return out;
            } else {
                return v;
            }
        },
        value.data);
}

// Pitch and yaw of a rotation, degrees, pitch in -90..90 with positive looking down.
std::pair<float, float> PitchYaw(const Engine::Transform& view) {
    const Engine::Vector3 f = view.forward();
    // Rounding can leave a unit vector's y slightly beyond 1, where asin gives NaN, hence the
    // clamp. A forward of (0, -1, 0) gives asin(1) = 90 degrees, straight down.
    const float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * 57.2957795f;
    // Yaw is 0 along +z and 90 along +x, because x is passed as the first argument of atan2.
    const float yaw = std::atan2(f.x, f.z) * 57.2957795f;
    return {pitch, yaw};
}

json CreatureState(const EntityEventHandler& hub) {
    const auto* ragdoll = hub.GetComponent<Ragdoll>();
    const auto* loot = hub.GetComponent<LootOnDeath>();
    Engine::Vector3 position = hub.transform().position();
    // While the ragdoll is on, the body is reported where its pelvis lies, since the root object
    // need not follow the falling bones.
    if (ragdoll && ragdoll->IsEnabled() && ragdoll->m_Pelvis) position = ragdoll->m_Pelvis->transform().position();
    return {{"kind", "creature"},
            {"name", hub.gameObject().name()},
            {"position", Vec(position)},
            {"health", hub.Health.Get()},
            {"alive", hub.Health.Get() > 0.0f},
            {"ragdoll", ragdoll && ragdoll->IsEnabled()},
            {"lootable", loot && loot->LootContainer() && loot->LootContainer()->enabled()}};
}

} // namespace

// Needs the NetworkService to be in the world already; without one it only clears the log and
// records nothing.
void WatchSentRpcs(Engine::World& world) {
    SentLog().clear();
    NetworkService* service = world.GetSystem<NetworkService>();
    if (!service) return;
    service->client().SetRpcSentObserver([](const Net::SentRpc& call) {
        json args = json::array();
        for (const Net::Value& value : call.args) args.push_back(ValueJson(value));
        SentLog().push_back({{"view", call.view},
                             {"method", call.method},
                             {"target", TargetName(call.target)},
                             {"actor", call.player},
                             {"args", args}});
    });
}

// Without a local player no key is written at all. With one, "surface" is present even if null,
// while "view" and "weapon" are left out when their component is missing.
void AddCombatPlayerState(json& player) {
    const PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    if (!hub) return;
    const PlayerManager* manager = hub->GetComponent<PlayerManager>();
    if (manager && manager->mouseLook) {
        const Engine::Transform& view = manager->mouseLook->transform();
        const auto [pitch, yaw] = PitchYaw(view);
        player["view"] = {{"position", Vec(view.position())}, {"pitch", pitch}, {"yaw", yaw}};
    }
    const FootstepPlayer* steps = manager ? manager->footsteps.Get() : nullptr;
    // SurfaceBelow is asked only once the surface database is set; otherwise the surface is
    // reported as null.
    const SurfaceData* surface = steps && GameController::SurfaceDatabase ? steps->SurfaceBelow() : nullptr;
    player["surface"] = surface ? json(surface->Name()) : json(nullptr);
    if (const PlayerWeapon* weapon = manager ? manager->weaponManager.Get() : nullptr)
        player["weapon"] = {{"id", weapon->WeaponID}, {"aim", weapon->Aim}};
}

void AddCombatState(json& state) {
    // Indexing creates "world" and "objects" when they are absent, and a fresh entry is null, so
    // it is made an array before the loop appends. Objects already listed there stay.
    json& objects = state["world"]["objects"];
    if (!objects.is_array()) objects = json::array();
    for (const EntityEventHandler* hub : Engine::GameObject::FindObjectsOfType<EntityEventHandler>())
        if (!dynamic_cast<const PlayerEventHandler*>(hub) && hub->GetComponent<EntityDeathHandler>())
            objects.push_back(CreatureState(*hub));
    // Starts as an array so that a world without an audio system reports an empty list, not null.
    json sounds = json::array();
    if (const auto* audio = Engine::World::Get<Engine::AudioSystem>())
        for (const Engine::AudioPlayRecord& r : audio->playLog()) {
            const char* kind = r.kind == Engine::AudioPlayRecord::Kind::Play      ? "Play"
                               : r.kind == Engine::AudioPlayRecord::Kind::OneShot ? "OneShot"
                                                                                  : "AtPoint";
            sounds.push_back({{"clip", r.clip}, {"source", r.source}, {"kind", kind}, {"position", Vec(r.position)}});
        }
    state["sounds"] = sounds;
    state["net"]["sent"] = SentLog();
}

} // namespace Emberwild::Driver
