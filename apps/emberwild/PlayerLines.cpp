/*
 * Parses and runs the script lines that work the player's panels and vitals. ParsePlayerLine fills
 * a ScriptEvent from the words of a line or gives the reason it is refused, and ApplyPlayerLine
 * later carries the event out by its verb. Slots are looked up only when the line runs. Hotbar,
 * durability and vital lines act at once, while tap and drag only add steps to a shared queue.
 * StepPointer works that queue off one step per call, so it has to be called once a frame for the
 * mouse to do anything.
 */
#include "apps/emberwild/PlayerLines.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <functional>

#include "apps/emberwild/InputScript.h"
#include "apps/emberwild/ScriptWords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/Hotbar.h"
#include "game/items/gui/ItemContainer.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

constexpr int kDragFrames = 3; // frames a drag takes between press and release: within the 0.1 s scripts space lines by

void Warn(const ScriptEvent& e, const std::string& why) {
    Log::Warning("[Script] - line " + std::to_string(e.line) + " skipped: " + why);
}

// <collection> <slot>
std::string SlotArguments(std::string_view& rest, std::string& collection, int& slot) {
    // The words come off the front of `rest`, which is the caller's own view, so a drag can call
    // this twice to read its source and then its target.
    collection = std::string(Word(rest));
    if (collection.empty() || !Number(Word(rest), slot)) return "needs <collection> <slot>";
    return slot >= 0 ? "" : "a slot is 0 or more";
}

// A missing GUI or an unknown collection becomes an empty slot list, so both end in the same
// warning as an index past the end. With 8 slots, 0 to 7 are found and 8 is refused. The warning
// is given here, so callers just stop on null.
GUISystem::Slot* FindSlot(const ScriptEvent& e, const std::string& collection, int index) {
    GUISystem::GUIController* gui = GUISystem::GUIController::Instance();
    GUISystem::ItemContainer* grid = gui ? gui->GetContainer(collection) : nullptr;
    const std::vector<GUISystem::Slot*> slots = grid ? grid->Slots() : std::vector<GUISystem::Slot*>{};
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) {
        Warn(e, "no slot " + std::to_string(index) + " in '" + collection + "'");
        return nullptr;
    }
    return slots[static_cast<std::size_t>(index)];
}

Vector2 Centre(const GUISystem::Slot& slot) {
    const auto* rect = slot.GetComponent<RectTransform>();
    return rect ? rect->rect().center() : Vector2::Zero();
}

// One step per frame: the event system sees each as its own frame of input.
std::deque<std::function<void(Input&)>>& PointerSteps() {
    // The queue is shared by taps and drags and lasts between lines, so the steps of a later line
    // wait behind those of an earlier one.
    static std::deque<std::function<void(Input&)>> steps;
    return steps;
}

void Tap(const ScriptEvent& e) {
    GUISystem::Slot* slot = FindSlot(e, e.collection, e.slot);
    if (!slot) return;
    const Vector2 at = Centre(*slot);
    // The point is captured by value and the slot is not, since the step runs later, when the slot
    // may have moved or gone.
    PointerSteps().push_back([at](Input& input) {
        input.SetPointerPosition(at);
        input.PressPointer(0);
    });
    PointerSteps().push_back([](Input& input) { input.ReleasePointer(0); });
}

void Drag(const ScriptEvent& e) {
    GUISystem::Slot* from = FindSlot(e, e.collection, e.slot);
    // The target is looked up only once the source is found, so a bad line warns once, and nothing
    // is queued until both are known.
    GUISystem::Slot* to = from ? FindSlot(e, e.targetCollection, e.targetSlot) : nullptr;
    if (!to) return;
    const Vector2 start = Centre(*from), end = Centre(*to);
    PointerSteps().push_back([start](Input& input) {
        input.SetPointerPosition(start);
        input.PressPointer(0);
    });
    for (int i = 1; i <= kDragFrames; ++i) {
        // The cast keeps the division in floats; as integers 1 / 3 and 2 / 3 would both be 0. From
        // x = 0 to x = 90 the moves go to 30, 60 and 90, so the pointer is already on the target
        // when the release follows a step later.
        const Vector2 at = start + (end - start) * (static_cast<float>(i) / kDragFrames);
        PointerSteps().push_back([at](Input& input) { input.SetPointerPosition(at); });
    }
    PointerSteps().push_back([](Input& input) { input.ReleasePointer(0); });
}

void SetDurability(const ScriptEvent& e) {
    GUISystem::Slot* slot = FindSlot(e, e.collection, e.slot);
    std::shared_ptr<ItemProperty::Value> durability;
    if (!slot) return;
    if (!slot->HasItem() || !slot->CurrentItem()->FindPropertyValue("Durability", durability))
        return Warn(e, "the item there has no durability");
    // The property's default serves as the upper limit: with a default of 100, a value of 250 is
    // stored as 100 and -5 as 0.
    const float maximum = durability->Float().Default();
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(std::clamp(e.value, 0.0f, maximum), maximum),
                         true);
}

void SetVital(const ScriptEvent& e, PlayerEventHandler& hub) {
    // Any name but the first three lands on Hunger. This relies on ParsePlayerLine refusing names
    // outside the four, so a new vital has to be added in both places.
    Value<float>* value = e.name == "health"    ? &hub.Health
                          : e.name == "stamina" ? &hub.Stamina
                          : e.name == "thirst"  ? &hub.Thirst
                                                : &hub.Hunger;
    value->Set(std::clamp(e.value, 0.0f, 100.0f));
}

} // namespace

// ApplyPlayerLine treats a verb it does not name as a vital, so a verb added here needs its own
// branch there too.
bool IsPlayerVerb(std::string_view verb) {
    return verb == "hotbar" || verb == "tap" || verb == "drag" || verb == "durability" || verb == "vital";
}

std::string ParsePlayerLine(ScriptEvent& e, std::string_view verb, std::string_view rest) {
    e.kind = ScriptEvent::Kind::Player;
    e.verb = std::string(verb);
    std::string why;
    if (verb == "hotbar") why = Number(Word(rest), e.slot) ? "" : "hotbar needs a slot index";
    if (verb == "tap" || verb == "durability" || verb == "drag") why = SlotArguments(rest, e.collection, e.slot);
    if (verb == "drag" && why.empty()) why = SlotArguments(rest, e.targetCollection, e.targetSlot);
    if (verb == "drag" && why.empty() && !rest.empty()) why = "a drag with an amount is not supported";
    if (verb == "durability" && why.empty()) why = Number(Word(rest), e.value) ? "" : "durability needs a value";
    if (verb == "vital") {
        e.name = std::string(Word(rest));
        const bool known = e.name == "health" || e.name == "stamina" || e.name == "thirst" || e.name == "hunger";
        why = !known                        ? "vital is health, stamina, thirst or hunger"
              : Number(Word(rest), e.value) ? ""
                                            : "vital needs a value";
    }
    if (why.empty() && !rest.empty() && verb != "drag") why = "unexpected '" + std::string(rest) + "'";
    return why.empty() ? "" : verb == "hotbar" || verb == "vital" ? why : std::string(verb) + " " + why;
}

void ApplyPlayerLine(const ScriptEvent& e) {
    if (e.verb == "tap") return Tap(e);
    if (e.verb == "drag") return Drag(e);
    if (e.verb == "durability") return SetDurability(e);
    if (e.verb == "hotbar") {
        auto* hotbar = GameObject::FindObjectOfType<GUISystem::Hotbar>(true);
        if (!hotbar) return Warn(e, "no hotbar in this scene");
        return hotbar->TrySelectSlot(e.slot);
    }
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    if (!hub) return Warn(e, "no local player");
    SetVital(e, *hub);
}

void StepPointer() {
    Input* input = Engine::InputSystem::Current();
    // Without an Input the steps stay queued for a later call.
    if (!input || PointerSteps().empty()) return;
    // The step is moved out and taken off the queue before it runs, so the function being called
    // does not live in a queue that may change under it.
    const auto step = std::move(PointerSteps().front());
    PointerSteps().pop_front();
    step(*input);
}

} // namespace Emberwild::Driver
