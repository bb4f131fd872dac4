/*
 * Runs the `drag` and `durability` script lines in two steps. ParseStationLine checks the word
 * count and the numbers and stores them in the ScriptEvent, and ApplyStationLine later looks up
 * the named grids and slots in the GUI. The event is all that links the steps, so a line may name
 * a grid that does not exist yet while the script is being read.
 */
#include "apps/emberwild/StationLines.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "apps/emberwild/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/ItemContainer.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

// The words are views into `rest`, so they must be copied to outlive the line. Counting '\r' as a
// blank keeps a Windows line ending from sticking to the last number.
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

// The whole word must be the number: "3x" fails, and so does "3.5" for an int. `out` may already
// hold the leading 3 when this returns false.
template <class T> bool Number(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() &&
           std::isfinite(static_cast<double>(out));
}

void Warn(const ScriptEvent& e, const std::string& why) {
    Log::Warning("[Script] - line " + std::to_string(e.line) + " skipped: " + why);
}

// Null means the warning is already logged, so callers just return. `index` counts from 0 in the
// order of Slots().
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

// Replays the three events of a mouse drag on the source grid's container. `to` stays null when
// `from` failed, which keeps a bad line at one warning.
void Drag(const ScriptEvent& e) {
    GUISystem::GUIController* gui = GUISystem::GUIController::Instance();
    GUISystem::Slot* from = ShownSlot(e, e.collection, e.slot);
    GUISystem::Slot* to = from ? ShownSlot(e, e.collection2, e.slot2) : nullptr;
    if (!to) return;
    if (!from->ItemHolder || !from->ItemHolder->HasItem()) return Warn(e, "the slot to drag from is empty");
    GUISystem::ItemContainer& container = *gui->GetContainer(e.collection);
    PointerEventData data;
    data.pointerPress = &from->gameObject();
    container.Slot_BeginDrag.Send(data, *from, container);
    // The target is set after the begin event, so that event sees just the pressed slot, while the
    // drag and end events carry the slot under the pointer.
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
    // The property's default serves as its upper limit and is passed back unchanged below: with a
    // default of 100, a value of 40 stores Float(40, 100).
    const float max = durability->Float().Default();
    if (e.value < 0 || e.value > max) return Warn(e, "the durability must lie in 0.." + std::to_string(max));
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(e.value, max), true);
}

} // namespace

bool IsStationVerb(std::string_view verb) { return verb == "drag" || verb == "durability"; }

// Returns an empty string on success, else the usage text. Any verb but "drag" is read as
// durability, so check IsStationVerb first.
std::string ParseStationLine(ScriptEvent& e, std::string_view verb, std::string_view rest) {
    e.kind = ScriptEvent::Kind::Station;
    e.verb = std::string(verb);
    const std::vector<std::string_view> w = Words(rest);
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

void ApplyStationLine(const ScriptEvent& e) {
    if (e.verb == "drag") Drag(e);
    if (e.verb == "durability") Durability(e);
}

} // namespace Emberwild::Driver
