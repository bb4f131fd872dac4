/*
 * Parses and runs the script lines that change the world without simulated input.
 * ParseWorldCommand turns a verb and its words into a WorldCommand, whose numbers keep a fixed
 * order per verb. RunWorldCommand later reads them by index without checking the count, so it must
 * be given a command that parsed without error. Verbs that need no player are handled first; the
 * rest stop with a warning when there is no local player.
 */
#include "apps/emberwild/WorldCommands.h"

#include <charconv>
#include <csignal>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Slider.h"
#include "game/building/BuildingHelpers.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/core/EntityEventHandler.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/player/MouseLook.h"
#include "game/world/InteractableObject.h"
#include "game/world/MineableObject.h"
#include "game/world/TimeOfDay.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

// The views point into `text`, which must outlive them. Runs of blanks give no empty words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Refuses trailing characters ("12m"), an empty word, and "inf" or "nan", which from_chars itself
// would accept.
bool Number(std::string_view word, float& out) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc{} && end == word.data() + word.size() && std::isfinite(out);
}

// Puts one space between words, however many blanks stood between them in the script line.
std::string Join(const std::vector<std::string_view>& words, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? " " : "") + std::string(words[i]);
    return text;
}

// The last `count` words as numbers; the words before them are the name.
std::optional<std::string> Tail(const std::vector<std::string_view>& words, std::size_t count, WorldCommand& out) {
    // One word must be left for the name; this also keeps the unsigned subtraction below from
    // wrapping around.
    if (words.size() < count + 1) return "needs an item name and " + std::to_string(count) + " numbers";
    // For a pickup of "Wood Log 5 1 2 3" with count 4, the loop covers words 2 to 5 and the name
    // is joined from words 0 and 1.
    for (std::size_t i = words.size() - count; i < words.size(); ++i) {
        float value = 0;
        // spawn's y may be the terrain height there, as teleport's.
        if (out.verb == "spawn" && i == words.size() - count + 1 && words[i] == "ground")
            out.ground = true;
        else if (!Number(words[i], value))
            return "'" + std::string(words[i]) + "' is not a finite number";
        // "ground" still pushes a 0, so z keeps its index and the y slot waits for the terrain
        // height.
        out.numbers.push_back(value);
    }
    out.name = Join(words, words.size() - count);
    return std::string{};
}

// Appends to `out.numbers`, which must be empty at the start because its size also tells which
// word is being read.
std::optional<std::string> Numbers(const std::vector<std::string_view>& words, std::size_t count, WorldCommand& out) {
    if (words.size() != count) return "needs " + std::to_string(count) + " numbers";
    for (std::string_view word : words) {
        float value = 0;
        // One number stored so far means x is done and this word is y, the one place where
        // "ground" is allowed.
        if (out.verb == "teleport" && out.numbers.size() == 1 && word == "ground") {
            out.ground = true;
        } else if (!Number(word, value)) {
            return "'" + std::string(word) + "' is not a finite number";
        }
        out.numbers.push_back(value);
    }
    return std::string{};
}

// Gathers the five numeric words around the purpose list, so the numbers end up as x, y, z,
// damage, efficiency at 0 to 4. The list itself travels in `name` and is split again by Purposes
// when the line runs.
std::optional<std::string> ParseToolHit(const std::vector<std::string_view>& words, WorldCommand& out) {
    if (words.size() != 6) return "needs x y z, purposes, damage and efficiency";
    std::vector<std::string_view> xyz(words.begin(), words.begin() + 3);
    xyz.push_back(words[4]);
    xyz.push_back(words[5]);
    if (auto error = Numbers(xyz, 5, out); !error->empty()) return error;
    out.name = std::string(words[3]);
    std::string_view list = words[3];
    while (!list.empty()) {
        const std::string_view item = list.substr(0, list.find(','));
        if (item != "CutWood" && item != "BreakRocks") return "unknown tool purpose '" + std::string(item) + "'";
        // Drops the item and its comma; the min covers the last item, which has none.
        // "CutWood,BreakRocks" loses 8 characters, then the remaining 10 where 11 were asked for.
        // A trailing comma is accepted, an empty item between two commas is not.
        list.remove_prefix(std::min(list.size(), item.size() + 1));
    }
    return std::string{};
}

PlayerEventHandler* LocalPlayer(int line, const char* verb) {
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    if (!hub) Log::Warning("[Script] - line " + std::to_string(line) + ": " + verb + " ignored, no local player");
    return hub;
}

// Does nothing, and logs nothing, when the player has no PlayerManager or no mouse look.
void Look(PlayerEventHandler& hub, float pitch, float yaw) {
    if (PlayerManager* manager = hub.GetComponent<PlayerManager>(); manager && manager->mouseLook)
        manager->mouseLook->SetLastAngle({pitch, yaw});
}

// Aims from the world camera, or from 1.7 above the player's position when there is no camera.
void LookAt(PlayerEventHandler& hub, Vector3 target) {
    const Vector3 eye = GameController::WorldCamera ? GameController::WorldCamera->transform().position()
                                                    : hub.transform().position() + Vector3{0, 1.7f, 0};
    const Vector3 d = target - eye;
    const float flat = std::hypot(d.x, d.z);
    constexpr float kDegrees = 57.29578f;
    // The pitch is negated because positive looks down: a target 10 ahead and 10 below gives 45.
    // Yaw is measured from +z towards +x, so a target straight along +x gives 90.
    Look(hub, -std::atan2(d.y, flat) * kDegrees, std::atan2(d.x, d.z) * kDegrees);
}

void Teleport(PlayerEventHandler& hub, const WorldCommand& c) {
    Vector3 to{c.numbers[0], c.numbers[1], c.numbers[2]};
    if (c.ground)
        if (const Terrain* terrain = Terrain::activeTerrain())
            to.y = terrain->SampleHeight(to) + terrain->GetPosition().y;
    hub.transform().SetPosition(to);
}

// `bestDistance` starts at the limit, so one comparison tests both range and nearness. A candidate
// exactly at the limit counts, and of two equally near the later one wins. Null when nothing is in
// range.
template <class T> T* Nearest(Vector3 point, float within) {
    T* best = nullptr;
    float bestDistance = within;
    for (T* candidate : GameObject::FindObjectsOfType<T>()) {
        const float d = Vector3::Distance(candidate->transform().position(), point);
        if (d <= bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// Any word but "CutWood" becomes BreakRocks, which relies on ParseToolHit having refused unknown
// words.
std::vector<ToolPurpose> Purposes(std::string_view list) {
    std::vector<ToolPurpose> purposes;
    while (!list.empty()) {
        const std::string_view item = list.substr(0, list.find(','));
        purposes.push_back(item == "CutWood" ? ToolPurpose::CutWood : ToolPurpose::BreakRocks);
        list.remove_prefix(std::min(list.size(), item.size() + 1));
    }
    return purposes;
}

// Needs at least three numbers, with x, y, z in front; Pickup can't use it because its amount
// comes first.
Vector3 point(const WorldCommand& c) { return {c.numbers[0], c.numbers[1], c.numbers[2]}; }

void Warn(int line, const std::string& text) { Log::Warning("[Script] - line " + std::to_string(line) + ": " + text); }

// Logs the warning itself, also when there is no item database, so callers just return on false.
bool KnownItem(const std::string& name, int line, ItemDataPtr& item) {
    const auto database = GameController::ItemDatabase;
    if (database && database->FindItemByName(name, item)) return true;
    Warn(line, "unknown item '" + name + "'");
    return false;
}

void Pickup(const WorldCommand& c, int line) {
    ItemDataPtr item;
    InventoryController* inventory = InventoryController::Instance();
    if (!KnownItem(c.name, line, item)) return;
    if (!inventory) return Warn(line, "pickup ignored, no inventory in this scene");
    // The amount is cut to a whole number, so 2.9 gives 2. The position follows it at indices 1 to
    // 3.
    const PickupData data{item->Id(), static_cast<int>(c.numbers[0]), -1.0f};
    if (!inventory->SpawnPickup("Pickups/" + item->WorldObject(), {c.numbers[1], c.numbers[2], c.numbers[3]}, data))
        Warn(line, "no pickup template for '" + c.name + "'");
}

void Spawn(const WorldCommand& c, int line) {
    if (!Templates::Has(c.name)) return Warn(line, "no template '" + c.name + "'");
    // Four numbers mean the optional yaw was given; otherwise the piece is not turned.
    const Quaternion rotation = Quaternion::Euler(0.0f, c.numbers.size() == 4 ? c.numbers[3] : 0.0f, 0.0f);
    Vector3 at = point(c);
    if (c.ground)
        if (const Terrain* terrain = Terrain::activeTerrain())
            at.y = terrain->SampleHeight(at) + terrain->GetPosition().y;
    Net::NetworkClient* client = NetworkService::Client();
    Net::Values data;
    if (c.name.starts_with("Placement/")) {
        // Away from the master a piece is asked for, as the Place button does: the master places and owns it.
        if (client && client->InRoom() && !client->OfflineMode() && !client->IsMasterClient()) {
            // The request carries the height already resolved on this client, and returning here
            // keeps this client from instantiating a second piece itself.
            client->Rpc(Building::BuildingHelpers::kSceneViewId, "PlacePieceRPC", Net::RpcTarget::MasterClient,
                        {c.name, at, rotation});
            return;
        }
        // Just a "Placement/" piece carries the user id; other templates are instantiated with
        // empty data.
        data.emplace_back(client ? client->GetAuthValues().userId : std::string{});
    }
    NetworkInstantiate(c.name, at, rotation, std::move(data));
}

// A piece with health dies as a hit kills it (the master removes it); a station or box is removed as the master would.
void DestroyPiece(Vector3 point, int line) {
    NetworkObject* nearest = nullptr;
    // Starting at the largest float means there is no reach limit: the nearest placed piece is
    // taken however far away it is. Nearest can't be used here, as it has no test on the path.
    float best = std::numeric_limits<float>::max();
    for (NetworkObject* object : GameObject::FindObjectsOfType<NetworkObject>()) {
        const float d = Vector3::Distance(object->transform().position(), point);
        if (object->path.starts_with("Placement/") && d < best) {
            nearest = object;
            best = d;
        }
    }
    if (!nearest) return Warn(line, "destroy ignored, no placed piece");
    if (EntityEventHandler* hub = nearest->GetComponent<EntityEventHandler>()) return hub->Health.Set(0.0f);
    if (!NetworkDestroy(nearest->gameObject())) Warn(line, "destroy refused, only the master removes a piece");
}

} // namespace

// The result has three cases: no value when the verb belongs elsewhere, an empty string when `out`
// is ready to run, and a text when the line is refused.
std::optional<std::string> ParseWorldCommand(std::string_view verb, std::string_view rest, WorldCommand& out) {
    // Starts from a fresh command, since the helpers append to its numbers.
    out = WorldCommand{std::string(verb)};
    const std::vector<std::string_view> words = Words(rest);
    if (verb == "look") return Numbers(words, 2, out);
    if (verb == "time") {
        if (auto error = Numbers(words, 1, out); !error->empty()) return error;
        return out.numbers[0] < 0 || out.numbers[0] > 24 ? "hours must be 0..24" : "";
    }
    if (verb == "lookat" || verb == "teleport" || verb == "interact" || verb == "gunshot" || verb == "destroy")
        return Numbers(words, 3, out);
    if (verb == "kill") return words.empty() ? "" : "kill takes nothing";
    if (verb == "slider") return Tail(words, 1, out);
    if (verb == "toolhit") return ParseToolHit(words, out);
    if (verb == "pickup") return Tail(words, 4, out);
    if (verb == "spawn") {
        if (words.size() < 4) return "needs a template path and x y z";
        // For "Crate 1 ground 3 90" the fourth word from the end is "1", so a yaw is read. For
        // "Big Crate 1 2 3" it is "Crate", so the count is 3 and both words form the name.
        float yaw = 0;
        // A fourth number from the end means a yaw follows x y z.
        const std::size_t count = words.size() >= 5 && Number(words[words.size() - 4], yaw) ? 4 : 3;
        return Tail(words, count, out);
    }
    return std::nullopt;
}

void RunWorldCommand(const WorldCommand& c, int line) {
    // Stays zero for lines with fewer than three numbers. For a pickup it would start with the
    // amount, so Pickup builds its own position.
    const Vector3 point = c.numbers.size() >= 3 ? Vector3{c.numbers[0], c.numbers[1], c.numbers[2]} : Vector3::Zero();
    if (c.verb == "time") {
        TimeOfDay* clock = TimeOfDay::Instance();
        if (!clock) return Warn(line, "time ignored, this scene has no clock");
        // The clock takes a fraction of a day: 6 hours gives 0.25, and 24 gives 1.
        return clock->SetNormalizedTime(c.numbers[0] / 24.0f);
    }
    if (c.verb == "pickup") return Pickup(c, line);
    if (c.verb == "slider") {
        // Takes the first match and stops. A slider of the right name that isn't interactable is
        // passed over, and the warning follows if no other fits.
        for (Slider* slider : GameObject::FindObjectsOfType<Slider>())
            if (slider->gameObject().name() == c.name && slider->IsInteractable())
                return slider->SetValue(c.numbers[0]);
        return Warn(line, "no active slider named '" + c.name + "'");
    }
    if (c.verb == "kill") {
        // Logged before the signal, as SIGKILL can't be caught and nothing after it runs.
        Log::Info("[Script] - line " + std::to_string(line) + ": kill");
        std::raise(SIGKILL); // a crash: no quit hooks, no state file
    }
    if (c.verb == "spawn") return Spawn(c, line);
    if (c.verb == "destroy") return DestroyPiece(point, line);
    if (c.verb == "toolhit") {
        MineableObject* target = Nearest<MineableObject>(point, 4.0f);
        if (!target) return Warn(line, "no tree or rock within 4 m of the point");
        // Indices 3 and 4 are damage and efficiency, in the order ParseToolHit stored them.
        return target->OnToolHit(Purposes(c.name), c.numbers[3], c.numbers[4]);
    }
    // The verbs from here on act on or through the local player, so one check covers them.
    PlayerEventHandler* hub = LocalPlayer(line, c.verb.c_str());
    if (!hub) return;
    if (c.verb == "look") return Look(*hub, c.numbers[0], c.numbers[1]);
    if (c.verb == "lookat") return LookAt(*hub, point);
    if (c.verb == "teleport") return Teleport(*hub, c);
    if (c.verb == "gunshot") {
        AudioUtils* audio = GameController::Audio.Get();
        if (!audio) return Warn(line, "gunshot ignored, this scene has no audio utility");
        return audio->LastGunshot.Set(std::make_shared<const Gunshot>(point, Engine::Ref<EntityEventHandler>(hub)));
    }
    if (c.verb == "interact") {
        InteractableObject* target = Nearest<InteractableObject>(point, 2.0f);
        if (!target) return Warn(line, "nothing to interact with within 2 m of the point");
        target->OnInteract(*hub);
    }
}

} // namespace Emberwild::Driver
