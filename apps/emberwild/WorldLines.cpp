/*
 * Carries out script lines that place and turn the player, spawn templates, use objects and work
 * item slots. ParseWorldLine fills a ScriptEvent and returns an empty string or the usage text,
 * and ApplyWorldLine later passes the event to the function for its verb. A height given as
 * "ground" is stored as a flag and worked out when the line runs. Scene objects, grids and the
 * network room are likewise looked up at that point, and a failed lookup ends in a warning.
 */
#include "apps/emberwild/WorldLines.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "apps/emberwild/InputScript.h"
#include "content/map/ForestTerrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/CharacterController.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/ItemContainer.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/player/MouseLook.h"
#include "game/world/InteractableObject.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

// Interact's warning spells out this distance as text, so change both together.
constexpr float kInteractReach = 2.0f; // metres from the named point

// Splits on spaces, tabs and '\r' and returns views into `rest`; whatever is kept in the event is
// copied to a string.
std::vector<std::string_view> Words(std::string_view rest) {
    std::vector<std::string_view> words;
    while (true) {
        const auto begin = rest.find_first_not_of(" \t\r");
        if (begin == std::string_view::npos) break;
        rest = rest.substr(begin);
        const auto end = rest.find_first_of(" \t\r");
        words.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end);
    }
    return words;
}

// True when the word is one finite number from end to end. A refused word may still have changed
// `out`, so don't use it after false.
template <class T> bool Number(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() &&
           std::isfinite(static_cast<double>(out));
}

// The path may hold spaces, so the numbers are counted from the end.
std::string ParseSpawn(ScriptEvent& e, const std::vector<std::string_view>& w) {
    // Tests a word without storing it, so a failed try at four numbers leaves nothing behind in
    // the event.
    const auto numberAt = [&w](std::size_t i) {
        float ignored = 0;
        return Number(w[i], ignored);
    };
    // <x> <y|ground> <z> [<yaw>]: try with the yaw first.
    std::size_t numbers = 0;
    // Four must come before three: "Tent 1 2 3 90" tried with three first would give the path
    // "Tent 1" and the point 2, 3, 90. For "Tent 1 2 3" the four-number try is skipped, as no word
    // would be left for the path.
    for (std::size_t n : {4u, 3u}) {
        if (w.size() <= n) continue;
        const std::size_t first = w.size() - n;
        if (numberAt(first) && (numberAt(first + 1) || w[first + 1] == "ground") && numberAt(first + 2) &&
            (n == 3 || numberAt(first + 3))) {
            numbers = n;
            break;
        }
    }
    if (numbers == 0) return "spawn needs <template path> <x> <y|ground> <z> [<yaw>]";
    const std::size_t first = w.size() - numbers;
    e.onGround = w[first + 1] == "ground";
    // The results are ignored from here on because the loop above has already tested these words.
    Number(w[first], e.point.x);
    if (!e.onGround) Number(w[first + 1], e.point.y);
    Number(w[first + 2], e.point.z);
    if (numbers == 4) Number(w[first + 3], e.value);
    // Appends to the name, so the event must come in with an empty one. Blanks inside the path
    // become single spaces.
    for (std::size_t i = 0; i < first; ++i) e.name += (i ? " " : "") + std::string(w[i]);
    return "";
}

void Warn(const ScriptEvent& e, const std::string& why) {
    Log::Warning("[Script] - line " + std::to_string(e.line) + " skipped: " + why);
}

// Null means the warning is already logged.
PlayerEventHandler* Player(const ScriptEvent& e) {
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    if (!hub) Warn(e, "no local player in this scene");
    return hub;
}

void Look(const ScriptEvent& e) {
    PlayerEventHandler* hub = Player(e);
    PlayerManager* manager = hub ? hub->GetComponent<PlayerManager>() : nullptr;
    if (!manager || !manager->mouseLook) return Warn(e, "the player has no look control");
    // For a look line the point holds angles: x is the pitch and y the yaw.
    manager->mouseLook->SetLastAngle({e.point.x, e.point.y});
}

void Teleport(const ScriptEvent& e) {
    PlayerEventHandler* hub = Player(e);
    if (!hub) return;
    Vector3 p = e.point;
    // The height comes from the map's own function, not from a terrain object in the scene, and
    // 0.05 is added so the player starts just above it.
    if (e.onGround) p.y = Content::ForestHeight(p.x, p.z) + 0.05f;
    hub->transform().SetPosition(p);
    // Must follow SetPosition, since the controller is synced to the transform's new position.
    if (auto* controller = hub->GetComponent<CharacterController>()) controller->SyncToTransform();
}

// Needs a room and the master role; on any other client the line ends in a warning and nothing is
// sent. The template is checked first, so a wrong path is reported even outside a room.
void Spawn(const ScriptEvent& e) {
    if (!Templates::Has(e.name)) return Warn(e, "no template at '" + e.name + "'");
    const Quaternion rotation = Quaternion::Euler(0, e.value, 0);
    Net::NetworkClient* client = NetworkService::Client();
    if (!client || !client->InRoom()) return Warn(e, "spawning needs a room");
    if (!client->IsMasterClient()) return Warn(e, "only the master spawns");
    Vector3 p = e.point;
    if (e.onGround) p.y = Content::ForestHeight(p.x, p.z);
    client->Instantiate(e.name, p, rotation);
}

// Uses the nearest enabled object within reach of the point, wherever the player stands. The reach
// is inclusive, and of two equally near objects the later one is used.
void Interact(const ScriptEvent& e) {
    PlayerEventHandler* hub = Player(e);
    if (!hub) return;
    Vector3 point = e.point;
    if (e.onGround) point.y = Content::ForestHeight(point.x, point.z);
    InteractableObject* nearest = nullptr;
    float best = kInteractReach;
    for (InteractableObject* object : GameObject::FindObjectsOfType<InteractableObject>()) {
        const float distance = (object->transform().position() - point).Magnitude();
        if (object->enabled() && distance <= best) {
            best = distance;
            nearest = object;
        }
    }
    if (!nearest) return Warn(e, "nothing to use within 2 m of the point");
    nearest->OnInteract(*hub);
}

// Finds a slot by grid name and by its 0-based place among the slots the grid shows now. Both
// failures log their own warning and return null.
GUISystem::Slot* ShownSlot(const ScriptEvent& e, const std::string& grid, int index) {
    GUISystem::GUIController* gui = GUISystem::GUIController::Instance();
    GUISystem::ItemContainer* container = gui ? gui->GetContainer(grid) : nullptr;
    if (!container) {
        Warn(e, "no grid named '" + grid + "'");
        return nullptr;
    }
    const std::vector<GUISystem::Slot*> slots = container->Slots();
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) {
        Warn(e, "the grid '" + grid + "' shows no slot " + std::to_string(index));
        return nullptr;
    }
    return slots[static_cast<std::size_t>(index)];
}

// Both slots are resolved before any event is sent, so a line with a wrong target leaves the
// source untouched.
void Drag(const ScriptEvent& e) {
    GUISystem::GUIController* gui = GUISystem::GUIController::Instance();
    GUISystem::Slot* from = ShownSlot(e, e.collection, e.slot);
    GUISystem::Slot* to = from ? ShownSlot(e, e.collection2, e.slot2) : nullptr;
    if (!to) return;
    if (!from->ItemHolder || !from->ItemHolder->HasItem()) return Warn(e, "the slot to drag from is empty");
    // The pointer needs no check: ShownSlot has just found this container under the same name.
    GUISystem::ItemContainer& container = *gui->GetContainer(e.collection);
    PointerEventData data;
    data.pointerPress = &from->gameObject();
    // One PointerEventData goes through all three events, so the pressed slot set here is still
    // known when the drag ends.
    container.Slot_BeginDrag.Send(data, *from, container);
    data.pointerCurrentRaycast = &to->gameObject();
    data.pointerEnter = &to->gameObject();
    container.Slot_Drag.Send(data, *from, container);
    container.Slot_EndDrag.Send(data, *from, container);
}

void Durability(const ScriptEvent& e) {
    GUISystem::Slot* slot = ShownSlot(e, e.collection, e.slot);
    if (!slot) return;
    std::shared_ptr<ItemProperty::Value> durability;
    if (!slot->ItemHolder || !slot->ItemHolder->HasItem() ||
        !slot->ItemHolder->CurrentItem()->FindPropertyValue("Durability", durability))
        return Warn(e, "no item with a durability in that slot");
    // The default is taken as the maximum, and values outside 0 to that maximum are refused, not
    // clamped.
    const float max = durability->Float().Default();
    if (e.value < 0 || e.value > max) return Warn(e, "the durability must lie in 0.." + std::to_string(max));
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(e.value, max), true);
}

} // namespace

// Guards ParseWorldLine, which reads any verb it doesn't test for as a durability line.
bool IsWorldVerb(std::string_view verb) {
    return verb == "look" || verb == "teleport" || verb == "spawn" || verb == "interact" || verb == "drag" ||
           verb == "durability";
}

// Kind and verb are set before the words are checked, so a refused event carries them too; go by
// the returned text.
std::string ParseWorldLine(ScriptEvent& e, std::string_view verb, std::string_view rest) {
    e.kind = ScriptEvent::Kind::World;
    e.verb = std::string(verb);
    const std::vector<std::string_view> w = Words(rest);
    if (verb == "look")
        return w.size() == 2 && Number(w[0], e.point.x) && Number(w[1], e.point.y) ? "" : "look needs <pitch> <yaw>";
    if (verb == "teleport") {
        e.onGround = w.size() == 3 && w[1] == "ground";
        Vector3 p;
        const bool ok = w.size() == 3 && Number(w[0], p.x) && Number(w[2], p.z) && (e.onGround || Number(w[1], p.y));
        // Stored even when the line is refused. With "ground" the y here is not used, as Teleport
        // replaces it.
        e.point = p;
        return ok ? "" : "teleport needs <x> <y|ground> <z>";
    }
    if (verb == "spawn") return ParseSpawn(e, w);
    if (verb == "interact") {
        e.onGround = w.size() == 3 && w[1] == "ground";
        // With "ground" the y is not parsed; Interact fills it in from x and z.
        const bool ok = w.size() == 3 && Number(w[0], e.point.x) && Number(w[2], e.point.z) &&
                        (e.onGround || Number(w[1], e.point.y));
        return ok ? "" : "interact needs <x> <y|ground> <z>";
    }
    if (verb == "drag") {
        if (w.size() != 4 || !Number(w[1], e.slot) || !Number(w[3], e.slot2))
            return "drag needs <grid> <slot> <grid> <slot>";
        e.collection = std::string(w[0]);
        e.collection2 = std::string(w[2]);
        return "";
    }
    if (w.size() != 3 || !Number(w[1], e.slot) || !Number(w[2], e.value))
        return "durability needs <grid> <slot> <value>";
    e.collection = std::string(w[0]);
    return "";
}

// The verbs differ, so at most one of these runs, and an unknown verb does nothing.
void ApplyWorldLine(const ScriptEvent& e) {
    if (e.verb == "look") Look(e);
    if (e.verb == "teleport") Teleport(e);
    if (e.verb == "spawn") Spawn(e);
    if (e.verb == "interact") Interact(e);
    if (e.verb == "drag") Drag(e);
    if (e.verb == "durability") Durability(e);
}

} // namespace Emberwild::Driver
