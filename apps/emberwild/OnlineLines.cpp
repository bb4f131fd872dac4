/*
 * Carries out the script lines for the shop, drop-downs and moderation panel, and supplies the
 * conditions of the online wait lines. RunOnlineLine picks the action by verb and returns either
 * null or a function to be polled until it gives true. OnlineWaitCondition returns the same kind
 * of function without acting on anything. The wait conditions look their objects up again on each
 * poll, so a wait may begin before its object exists.
 */
#include "apps/emberwild/OnlineLines.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "game/core/MessageManager.h"
#include "game/online/ModerationManager.h"
#include "game/online/PlayFabManager.h"
#include "game/online/PurchasesManager.h"
#include "game/online/gui/BuyWindow.h"
#include "game/online/gui/PurchasesList.h"
#include "game/online/gui/PurchasesMenu.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

void Warn(int line, const std::string& what) { Log::Warning("[Script] - line " + std::to_string(line) + ": " + what); }

// The first tab that accepts the item's category wins; null means none does.
GUISystem::CraftingCategory* TabFor(const PurchasesMenu& menu, const ItemData& item) {
    for (const auto& tab : menu.Categories())
        if (tab && tab->HasCategory(item.Category())) return tab.Get();
    return nullptr;
}

// Through the shop's own buttons: open, tab, slot, yes.
ScriptWait Buy(const std::string& itemName, int line) {
    // Each lookup passes a null on, so the one test of the slot covers a missing shop, list or
    // item. Past that test the shop is known to exist, as the slot was reached through it.
    PurchasesManager* shop = PurchasesManager::Instance();
    PurchasesList* list = shop ? shop->m_PurchasesList.Get() : nullptr;
    PurchaseSlot* slot = list ? list->FindSlot(itemName) : nullptr;
    if (!slot) {
        Warn(line, shop ? "buy: the shop does not sell '" + itemName + "'" : "buy: no shop in this scene");
        return nullptr;
    }
    shop->Open();
    // Pressing the tab is optional: with no menu or no matching tab, the slot is still selected.
    if (shop->m_PurchasesMenu && slot->Result)
        if (GUISystem::CraftingCategory* tab = TabFor(*shop->m_PurchasesMenu, *slot->Result)) tab->Press();
    slot->Select();
    if (shop->m_BuyWindow) shop->m_BuyWindow->Buy();
    // The poll holds a Ref so that it can test whether the shop still exists. A shop that is gone
    // ends the wait; otherwise the script would halt for good.
    Ref<PurchasesManager> waitFor = shop;
    return [waitFor] { return !waitFor || !waitFor->busy(); };
}

void PickOption(const RoomCommand& c, int line) {
    for (Dropdown* dropdown : GameObject::FindObjectsOfType<Dropdown>()) {
        // Only the first drop-down with this name is tried. If it lacks the option, the search
        // ends with a warning and does not go on to another of the same name.
        if (dropdown->gameObject().name() != c.words[0]) continue;
        const auto& options = dropdown->options();
        // The text must match exactly, and the first match gives the value: with options Low,
        // Medium and High, "High" sets 2.
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].text == c.text) return dropdown->SetValue(static_cast<int>(i));
        return Warn(line, "dropdown: '" + c.words[0] + "' has no option '" + c.text + "'");
    }
    Warn(line, "dropdown: no active drop-down named '" + c.words[0] + "'");
}

bool MessageShown(const std::string& title) {
    const MessageManager* messages = MessageManager::singleton();
    if (!messages) return false;
    for (const MessageManager::Box& box : messages->Shown())
        if (box.title == title) return true;
    return false;
}

// The row's own button, as a tap reaches it, once the list is loaded; halts
// until the list is back after the change.
ScriptWait Moderate(const RoomCommand& c, int line) {
    // The flag is shared because copying a std::function copies its captures. With a plain bool, a
    // copy could press the button a second time.
    auto pressed = std::make_shared<bool>(false);
    return [c, line, pressed]() {
        ModerationManager* panel = GameObject::FindObjectOfType<ModerationManager>();
        // Serves both halves of the wait: before the press it holds until the list is loaded,
        // after it until the list is back. It must therefore stand ahead of the test of the flag.
        if (!panel || panel->busy()) return false;
        if (*pressed) return true;
        *pressed = true;
        const std::vector<FeedbackRow*> rows = panel->Rows();
        // A negative number turns into a huge unsigned one and is refused here as well.
        if (static_cast<std::size_t>(c.number) >= rows.size()) {
            Warn(line, "moderate: no row " + std::to_string(c.number) + " in the moderation panel");
            return true;
        }
        const FeedbackRow& row = *rows[static_cast<std::size_t>(c.number)];
        Button* button = (c.words[0] == "resolve" ? row.resolveButton : row.deleteButton).Get();
        // A disabled button ends the wait with a warning, since waiting for it to become enabled
        // could halt the script without end.
        if (!button || !button->IsInteractable()) {
            Warn(line, "moderate: the " + c.words[0] + " button of row " + std::to_string(c.number) + " is disabled");
            return true;
        }
        button->onClick.Invoke();
        // If the press started no work, the line is finished at once; otherwise later polls end it
        // through the flag.
        return !panel->busy();
    };
}

} // namespace

// The number and text are captured by value, because the returned function is called after the
// references here may have ended.
std::function<bool()> OnlineWaitCondition(const std::string& what, int number, const std::string& text) {
    if (what == "account") return [] { return PlayFabManager::Instance && PlayFabManager::Instance->LoginEnded(); };
    if (what == "token") return [] { return PlayFabManager::Instance && PlayFabManager::Instance->HasPhotonToken(); };
    // The balance must equal the number exactly; waiting for 100 does not end at 150.
    if (what == "coins")
        return [number] { return PlayFabManager::Instance && PlayFabManager::Instance->CurrencyBalance == number; };
    if (what == "message") return [text] { return MessageShown(text); };
    if (what == "moderator")
        return [] {
            const ModerationManager* panel = GameObject::FindObjectOfType<ModerationManager>();
            return panel && panel->isModerator();
        };
    if (what == "moderation")
        return [] {
            const ModerationManager* panel = GameObject::FindObjectOfType<ModerationManager>();
            return panel && panel->isOpen() && !panel->busy();
        };
    // An empty function tells the caller that the name is not an online condition.
    return {};
}

ScriptWait RunOnlineLine(const RoomCommand& c, int line) {
    if (c.verb == "buy") return Buy(c.text, line);
    // A drop-down pick is complete on return, so it falls through to the null at the end.
    if (c.verb == "dropdown") PickOption(c, line);
    if (c.verb == "moderate") return Moderate(c, line);
    return nullptr;
}

} // namespace Emberwild::Driver
