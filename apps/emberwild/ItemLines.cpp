/*
 * Reads item and crafting script lines into events and later carries those events out.
 * ParseItemLine fills the verb, name, amount and collection of a ScriptEvent and returns a refusal
 * text, empty for a good line. ApplyItemLine reads the same fields back when the event runs, so
 * both sides must agree on them: amount is a count for give, but an index from 0 for hotbar and
 * craftcancel. Whatever depends on the running game, such as the inventory, tabs and recipe slots,
 * is looked up only in the second step.
 */
#include "apps/emberwild/ItemLines.h"

#include <charconv>

#include "apps/emberwild/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/ItemHolder.h"
#include "game/items/gui/CraftingList.h"
#include "game/items/gui/CraftingMenu.h"
#include "game/items/gui/CraftingQueue.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

// The result is a view into the argument and must not outlive its text. The carriage return counts
// as blank, so lines ending in CR LF parse alike.
std::string_view Trim(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// The whole text must be the number: "12x" stops at the x and is refused, as are a leading plus, a
// blank and a value too large for int.
bool Integer(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

// Splits off the last word.
std::string_view LastWord(std::string_view& rest) {
    // Without this trim, a trailing blank would be taken as the split point and give an empty
    // word.
    rest = Trim(rest);
    const auto split = rest.find_last_of(" \t");
    const std::string_view word = split == std::string_view::npos ? rest : rest.substr(split + 1);
    rest = split == std::string_view::npos ? std::string_view{} : Trim(rest.substr(0, split));
    return word;
}

// <item name> <amount> [<collection>]: item names hold spaces, so the numbers are found from the end.
std::string ParseGive(ScriptEvent& e, std::string_view rest) {
    // For "Stone Axe 2 Hotbar" the last word is no number, so it becomes the collection, the next
    // one from the end gives 2, and "Stone Axe" is left as the name. For "Stone Axe 2" the first
    // try succeeds and the collection stays "Inventory".
    std::string_view last = LastWord(rest);
    e.collection = "Inventory";
    if (!Integer(last, e.amount)) {
        e.collection = std::string(last);
        if (!Integer(LastWord(rest), e.amount)) return "give needs <item name> <amount> [<collection>]";
    }
    e.name = std::string(rest);
    if (e.name.empty()) return "give needs an item name";
    // Zero and negative amounts read as integers, so they are turned away here.
    return e.amount > 0 ? "" : "the amount must be at least 1";
}

void Warn(const ScriptEvent& e, const std::string& why) {
    Log::Warning("[Script] - line " + std::to_string(e.line) + " skipped: " + why);
}

void Give(const ScriptEvent& e) {
    InventoryController* inventory = InventoryController::Instance();
    ItemDataPtr item;
    if (!inventory || !inventory->Database() || !inventory->Database()->FindItemByName(e.name, item))
        return Warn(e, "no item named '" + e.name + "'");
    int added = 0;
    inventory->AddItemToCollection(e.name, e.amount, e.collection, added);
}

// Until the hotbar selects items itself, the line holds the slot's item and
// takes a used-up one out of its slot when asked (DestroyEquippedItem).
void Hotbar(const ScriptEvent& e) {
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    InventoryController* inventory = InventoryController::Instance();
    if (!hub || !inventory) return Warn(e, "hotbar needs the local player");
    const auto& holders = inventory->HotbarHolders();
    // Only the upper bound needs a test, because ParseItemLine refused negative indexes.
    if (e.amount >= static_cast<int>(holders.size())) return Warn(e, "no hotbar slot " + std::to_string(e.amount));
    hub->DestroyEquippedItem.SetTryer(BindTo<bool()>(inventory, 1, [hub, inventory] {
        // The item is read when the tryer runs, not when it is set, so it is whatever the player
        // holds then. It is cleared only after its removal worked; a failed removal leaves it
        // held.
        const SavableItemPtr item = hub->EquippedItem.Get();
        if (!item || !inventory->TryRemoveItem(*item)) return false;
        hub->EquippedItem.Set(nullptr);
        return true;
    }));
    hub->EquippedItem.Set(holders[static_cast<std::size_t>(e.amount)]->CurrentItem());
}

void Tab(const ScriptEvent& e) {
    auto* menu = GameObject::FindObjectOfType<GUISystem::CraftingMenu>(true);
    GUISystem::CraftingCategory* tab = menu ? menu->FindCategory(e.name) : nullptr;
    if (!tab) return Warn(e, "no crafting tab named '" + e.name + "'");
    tab->Press();
}

void Recipe(const ScriptEvent& e) {
    auto* list = GameObject::FindObjectOfType<GUISystem::CraftingList>(true);
    GUISystem::RecipeSlot* slot = list ? list->FindSlot(e.name) : nullptr;
    // A slot can be found by name and still be hidden. A hidden slot is refused, so the script
    // must bring it on screen first.
    if (!slot || !slot->gameObject().activeInHierarchy()) return Warn(e, "no recipe of '" + e.name + "' is shown");
    slot->Select();
    PointerEventData release;
    // Names the slot as the pressed object, so the release belongs to a press that began on it.
    release.pointerPress = &slot->gameObject();
    slot->OnPointerUp(release);
}

void CraftCancel(const ScriptEvent& e) {
    auto* queue = GameObject::FindObjectOfType<GUISystem::CraftingQueue>(true);
    // With no queue the list is empty, so the range check below refuses that case too.
    const std::vector<GUISystem::QueueElement*> elements =
        queue ? queue->Elements() : std::vector<GUISystem::QueueElement*>{};
    if (e.amount < 0 || static_cast<std::size_t>(e.amount) >= elements.size())
        return Warn(e, "the crafting queue has no entry " + std::to_string(e.amount));
    GUISystem::QueueElement& element = *elements[static_cast<std::size_t>(e.amount)];
    // With a button, the cancel goes through its click listeners; the direct call stands in for
    // entries that have none.
    if (element.m_CancelButton)
        element.m_CancelButton->onClick.Invoke();
    else
        element.CancelCrafting();
}

void ItemText(const ScriptEvent& e) {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return Warn(e, "no inventory in this scene");
    if (e.collection == "Equipment")
        inventory->SetEquipFromText(e.name);
    else
        inventory->SetItemsFromText(e.name, e.collection);
}

} // namespace

// A verb added here also needs a branch in ParseItemLine, where unmatched verbs are read as a
// plain name, and in ApplyItemLine, which ignores verbs it does not know.
bool IsItemVerb(std::string_view verb) {
    return verb == "give" || verb == "hotbar" || verb == "tab" || verb == "recipe" || verb == "craftcancel" ||
           verb == "itemtext";
}

std::string ParseItemLine(ScriptEvent& e, std::string_view verb, std::string_view rest) {
    // Kind and verb are set before any check, so a refused event is already partly filled and must
    // be dropped by the caller.
    e.kind = ScriptEvent::Kind::Item;
    e.verb = std::string(verb);
    rest = Trim(rest);
    if (verb == "give") return ParseGive(e, rest);
    if (verb == "hotbar")
        return Integer(rest, e.amount) && e.amount >= 0 ? "" : "hotbar needs a slot index (0 or more)";
    if (verb == "craftcancel")
        return Integer(rest, e.amount) && e.amount >= 0 ? "" : "craftcancel needs a queue position (0 or more)";
    if (verb == "itemtext") {
        // Without a blank, the first substr takes the whole rest as the collection; the test for
        // npos keeps the second substr from throwing. "Hotbar a b" gives the collection "Hotbar"
        // and the text "a b".
        const auto space = rest.find_first_of(" \t");
        e.collection = std::string(rest.substr(0, space));
        e.name = space == std::string_view::npos ? "" : std::string(Trim(rest.substr(space)));
        if (e.collection != "Inventory" && e.collection != "Hotbar" && e.collection != "Equipment")
            return "itemtext needs Inventory, Hotbar or Equipment";
        return e.name.empty() ? "itemtext needs a text" : "";
    }
    // Only tab and recipe reach this point; both take the whole rest, inner blanks included, as
    // the name.
    e.name = std::string(rest);
    return e.name.empty() ? verb == "tab" ? "tab needs a display name" : "recipe needs an item name" : "";
}

void ApplyItemLine(const ScriptEvent& e) {
    if (e.verb == "give") Give(e);
    if (e.verb == "hotbar") Hotbar(e);
    if (e.verb == "tab") Tab(e);
    if (e.verb == "recipe") Recipe(e);
    if (e.verb == "craftcancel") CraftCancel(e);
    if (e.verb == "itemtext") ItemText(e);
}

} // namespace Emberwild::Driver
