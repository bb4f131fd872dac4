/*
 * Checks and runs the script commands that act on the player and the world. CheckPlayerCommand
 * tests the arguments by their form alone, without the game. RunPlayerCommand parses the same text
 * again with the same helpers and dereferences their results untested, so only a line that passed
 * the check may reach it. Names and paths may hold blanks, so numbers are read from the end of the
 * line. A height given as `ground` travels as a marker value until the command runs and the
 * terrain can be asked.
 */
#include "apps/emberwild/PlayerCommands.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "apps/emberwild/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/CharacterController.h"
#include "engine/terrain/Terrain.h"
#include "game/building/BuildingHelpers.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/ItemHolder.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/player/MouseLook.h"
#include "game/world/InteractableObject.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

constexpr float kInteractReach = 2.0f;   // metres from the point
constexpr float kGroundSentinel = 1e30f; // `ground` in place of a height

// Splitting drops runs of blanks, so a name put together again by Joined has single ones.
std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The word must be a number to its last character. The isfinite test is needed because from_chars
// also accepts "inf" and "nan".
std::optional<float> Float(const std::string& word) {
    float v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "3.5" is refused because reading stops at the dot, and a value too large for int is refused as
// an error.
std::optional<int> Int(const std::string& word) {
    int v = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return v;
}

// The last `count` words as numbers; with `ground`, the second of them may be `ground` (a height).
std::optional<std::vector<float>> Tail(const std::vector<std::string>& words, std::size_t count, bool ground = false) {
    // Keeps the unsigned subtraction below from wrapping round when there are too few words.
    if (words.size() < count) return std::nullopt;
    std::vector<float> out;
    for (std::size_t i = words.size() - count; i < words.size(); ++i) {
        // The second number is y with three numbers and with four. "12 ground 40" gives 12, the
        // marker and 40; `ground` in another place fails as a number.
        if (ground && i == words.size() - count + 1 && words[i] == "ground") {
            out.push_back(kGroundSentinel);
            continue;
        }
        const std::optional<float> v = Float(words[i]);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// Takes the words from `from` up to but not including `to`, so equal bounds give an empty text.
std::string Joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

// Template paths may hold spaces ("Placement/Wooden Door"): the numbers are the last
// four words when they all read as numbers (x, y, z, yaw), else the last three.
std::size_t SpawnNumbers(const std::vector<std::string>& w) {
    // Four is tried first, because the last three of "1 2 3 90" would pass as well and leave the 1
    // in the path. The size tests keep at least one word for the path. "Placement/Wooden Door 1
    // ground 3" fails with four, as "Door" is no number, and gives 3. The result 0 means the line
    // is refused.
    if (w.size() >= 5 && Tail(w, 4, true)) return 4;
    return w.size() >= 4 && Tail(w, 3, true) ? 3 : 0;
}

struct Give {
    std::string item;
    int amount = 0;
    std::string collection = "Inventory";
};

bool IsCollection(const std::string& word) { return word == "Inventory" || word == "Hotbar" || word == "Equipment"; }

std::optional<Give> ParseGive(const std::vector<std::string>& w) {
    if (w.size() < 2) return std::nullopt;
    Give g;
    std::size_t end = w.size();
    // The last word is a collection only if an integer stands before it and a word is left for the
    // name. "Stone Axe 2 Hotbar" moves end from 4 to 3, so the amount is 2 and the item is words 0
    // and 1, "Stone Axe".
    if (IsCollection(w.back()) && w.size() >= 3 && Int(w[w.size() - 2])) g.collection = w[--end];
    const std::optional<int> amount = Int(w[end - 1]);
    if (!amount || *amount <= 0 || end < 2) return std::nullopt;
    g.amount = *amount;
    g.item = Joined(w, 0, end - 1);
    return g;
}

void Warn(const ScriptEvent& e, const std::string& why) {
    Log::Warning("[Script] - line " + std::to_string(e.line) + ": " + why);
}

// Gives the warning itself, so callers only have to return on null.
PlayerEventHandler* Hub(const ScriptEvent& e) {
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    if (!hub) Warn(e, e.name + " needs the local player");
    return hub;
}

// Until the hotbar selects items itself, the line equips the slot's item and
// takes the used-up one out of its slot when asked.
void SelectHotbar(const ScriptEvent& e, int index) {
    PlayerEventHandler* hub = Hub(e);
    InventoryController* inventory = InventoryController::Instance();
    if (!hub || !inventory) return;
    const auto& holders = inventory->HotbarHolders();
    // The check at reading accepts any integer, so negative indexes have to be caught here.
    if (index < 0 || index >= static_cast<int>(holders.size()))
        return Warn(e, "no hotbar slot " + std::to_string(index));
    // The tryer acts on the item equipped when it is called, which may no longer be this slot's.
    // The hand is emptied only if the inventory gave the item up.
    hub->DestroyEquippedItem.SetTryer(BindTo<bool()>(inventory, 1, [hub, inventory] {
        const SavableItemPtr item = hub->EquippedItem.Get();
        if (!item || !inventory->TryRemoveItem(*item)) return false;
        hub->EquippedItem.Set(nullptr);
        return true;
    }));
    hub->EquippedItem.Set(holders[static_cast<std::size_t>(index)]->CurrentItem());
}

Vector3 Grounded(Vector3 p) {
    // An exact comparison works because the marker is stored and passed on, never calculated.
    if (p.y != kGroundSentinel) return p;
    const Terrain* terrain = Terrain::activeTerrain();
    // The sampled height is relative to the terrain, so the terrain's own y is added: at y -10 a
    // sample of 35 gives 25. Without a terrain the ground is 0.
    p.y = terrain ? terrain->GetPosition().y + terrain->SampleHeight(p) : 0.0f;
    return p;
}

void Teleport(PlayerEventHandler& hub, Vector3 p) {
    p = Grounded(p);
    hub.transform().SetPosition(p);
    // Must follow the move, so that the capsule takes over the new position and not the old one.
    if (CharacterController* capsule = hub.GetComponent<CharacterController>()) capsule->SyncToTransform();
}

void Look(PlayerEventHandler& hub, float pitch, float yaw) {
    // Without a PlayerManager or its mouseLook the view stays as it is, with no warning.
    if (const PlayerManager* manager = hub.GetComponent<PlayerManager>(); manager && manager->mouseLook)
        manager->mouseLook->SetLastAngle({pitch, yaw});
}

void LookAt(PlayerEventHandler& hub, Vector3 target) {
    // Aims from the camera when there is one, as its height differs from that of the player's own
    // position.
    const Vector3 eye =
        GameController::WorldCamera ? GameController::WorldCamera->transform().position() : hub.transform().position();
    const Vector3 d = target - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // The factor turns radians into degrees. Pitch is negative for a target above the eye: an
    // offset of (0, 10, 10) gives pitch -45 and yaw 0, and (10, 0, 0) gives yaw 90. As atan2 does
    // not divide, a target straight above works too and gives -90.
    Look(hub, -std::atan2(d.y, flat) * 57.2957795f, std::atan2(d.x, d.z) * 57.2957795f);
}

void Spawn(const ScriptEvent& e, const std::string& path, Vector3 at, float yaw) {
    at = Grounded(at);
    const Quaternion rotation = Quaternion::Euler(0, yaw, 0);
    // Searching from position 0 makes this a test of how the path starts. Such paths are placed as
    // building pieces; others are instantiated through the network client, which needs a
    // registered template.
    if (path.rfind("Placement/", 0) == 0) {
        Building::BuildingHelpers* helpers = GameObject::FindObjectOfType<Building::BuildingHelpers>();
        Building::BuildingPiece* piece = Building::PlacementRequests::PieceAt(path);
        if (!helpers || !piece) return Warn(e, "no building piece at '" + path + "'");
        helpers->PlacePiece(*piece, at, rotation, std::nullopt);
        return;
    }
    Net::NetworkClient* client = NetworkService::Client();
    if (!client || !Templates::Has(path)) return Warn(e, "no template at '" + path + "'");
    client->Instantiate(path, at, rotation);
}

void Interact(const ScriptEvent& e, Vector3 at) {
    PlayerEventHandler* hub = Hub(e);
    if (!hub) return;
    InteractableObject* nearest = nullptr;
    // The best distance starts at the reach, so one comparison does both jobs: it rejects objects
    // beyond 2 metres and keeps the nearest so far. An object at exactly 2 metres still counts,
    // and of two at equal distance the later one is taken.
    float best = kInteractReach;
    for (InteractableObject* object : GameObject::FindObjectsOfType<InteractableObject>()) {
        const float d = Vector3::Distance(object->transform().position(), at);
        if (d <= best && object->isActiveAndEnabled()) best = d, nearest = object;
    }
    if (!nearest) return Warn(e, "nothing to interact with near the point");
    nearest->OnInteract(*hub);
}

} // namespace

// Keep this list in step with CheckPlayerCommand and RunPlayerCommand; the latter treats a verb it
// does not name as lookat.
bool IsPlayerCommand(std::string_view verb) {
    for (const char* known : {"give", "hotbar", "look", "lookat", "teleport", "spawn", "interact"})
        if (verb == known) return true;
    return false;
}

std::string CheckPlayerCommand(std::string_view verb, std::string_view args) {
    const std::vector<std::string> w = Words(args);
    if (verb == "give") return ParseGive(w) ? "" : "give needs an item name and a positive amount";
    if (verb == "hotbar") return w.size() == 1 && Int(w[0]) ? "" : "hotbar needs a slot index";
    if (verb == "look") return w.size() == 2 && Tail(w, 2) ? "" : "look needs a pitch and a yaw";
    // The exact word count refuses extra words, which Tail alone would ignore because it looks
    // only at the end.
    if (verb == "teleport") return w.size() == 3 && Tail(w, 3, true) ? "" : "teleport needs x, y (or ground) and z";
    if (verb == "lookat" || verb == "interact")
        return w.size() == 3 && Tail(w, 3) ? "" : std::string(verb) + " needs x, y and z";
    if (verb == "spawn") {
        return SpawnNumbers(w) ? "" : "spawn needs a path, x, y (or ground), z and an optional yaw";
    }
    return "unknown command '" + std::string(verb) + "'";
}

void RunPlayerCommand(const ScriptEvent& e) {
    const std::vector<std::string> w = Words(e.args);
    if (e.name == "give") {
        const Give g = *ParseGive(w);
        InventoryController* inventory = InventoryController::Instance();
        int added = 0;
        // An add that reports success but put nothing in is also a failure. One that added only
        // part of the amount passes without a warning.
        if (!inventory || !inventory->AddItemToCollection(g.item, g.amount, g.collection, added) || added == 0)
            Warn(e, "could not give " + std::to_string(g.amount) + " " + g.item + " to " + g.collection);
        return;
    }
    if (e.name == "hotbar") return SelectHotbar(e, *Int(w[0]));
    if (e.name == "spawn") {
        const std::size_t numbers = SpawnNumbers(w);
        const std::vector<float> v = *Tail(w, numbers, true);
        // What stands before the numbers is the path; with three numbers the yaw is 0.
        return Spawn(e, Joined(w, 0, w.size() - numbers), {v[0], v[1], v[2]}, numbers == 4 ? v[3] : 0.0f);
    }
    if (e.name == "interact") {
        const std::vector<float> v = *Tail(w, 3);
        return Interact(e, {v[0], v[1], v[2]});
    }
    // Looked up only here, because give and spawn work without a player hub, and hotbar and
    // interact fetch it themselves.
    PlayerEventHandler* hub = Hub(e);
    if (!hub) return;
    if (e.name == "look") {
        const std::vector<float> v = *Tail(w, 2);
        return Look(*hub, v[0], v[1]);
    }
    // Only teleport may use `ground`, as only Teleport resolves the marker; LookAt would aim at it
    // as a real height.
    const std::vector<float> v = *Tail(w, 3, e.name == "teleport");
    if (e.name == "teleport") return Teleport(*hub, {v[0], v[1], v[2]});
    LookAt(*hub, {v[0], v[1], v[2]});
}

} // namespace Emberwild::Driver
