/*
 * Adds the state of the account, feedback form, moderation panel, shop and pause to a JSON object
 * owned by the caller. AddOnlineState looks for each of the five on its own and writes a key only
 * for those it finds, so a missing key means the object is absent, not closed or idle. The larger
 * ones are described by helpers that take a reference and so need no null test of their own.
 */
#include "apps/emberwild/OnlineReport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/frontend/PauseManager.h"
#include "game/online/FeedbackManager.h"
#include "game/online/ModerationManager.h"
#include "game/online/MoneyManager.h"
#include "game/online/PlayFabManager.h"
#include "game/online/PurchasesManager.h"
#include "game/online/gui/BuyWindow.h"
#include "game/online/gui/PurchasesList.h"
#include "game/online/gui/PurchasesMenu.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json AccountState(const PlayFabManager& account) {
    return {{"logged_in", account.IsLoggedIn},       {"player_id", account.PlayFabId},
            {"display_name", account.DisplayName},   {"coins", account.CurrencyBalance},
            {"has_token", account.HasPhotonToken()}, {"login_error", account.LoginError()}};
}

json ShopState(const PurchasesManager& shop) {
    json slots = json::array();
    // Slots without an item are skipped, but hidden ones are kept with visible set to false, so
    // the list covers more than what is on screen.
    if (const PurchasesList* list = shop.m_PurchasesList.Get())
        for (const auto& slot : list->Slots())
            if (slot && slot->Result)
                slots.push_back({{"item", slot->Result->Name()},
                                 {"price", slot->m_ItemPrice},
                                 {"amount", slot->m_ItemAmount},
                                 {"visible", slot->gameObject().activeInHierarchy()}});
    const MoneyManager* money = shop.moneyManager.Get();
    const auto* menu = shop.m_PurchasesMenu.Get();
    const auto* tab = menu ? menu->SelectedCategory.Get().Get() : nullptr;
    // Null for the money separates a shop without a money manager from a balance of 0. By
    // contrast, asking is false both when the buy window is missing and when it is not asking. The
    // slots are moved because they are not used again.
    return {{"open", shop.active},
            {"money", money ? json(money->money) : json(nullptr)},
            {"shown_money", money ? json(money->oldMoney) : json(nullptr)},
            {"category", tab ? json(tab->DisplayName()) : json(nullptr)},
            {"slots", std::move(slots)},
            {"asking", shop.m_BuyWindow && shop.m_BuyWindow->asking()},
            {"busy", shop.busy()}};
}

json ModerationState(const ModerationManager& panel) {
    json rows = json::array();
    // The order is that of Rows(), which the moderate script line also counts through, so the row
    // at index 2 here answers to number 2 there. A missing label gives an empty text. For
    // resolve_enabled the test is the one that line makes before pressing, so false here means a
    // resolve would be refused.
    for (const FeedbackRow* row : panel.Rows())
        rows.push_back({{"id", row->item().id},
                        {"info", row->info ? row->info->text : std::string()},
                        {"meta", row->meta ? row->meta->text : std::string()},
                        {"resolved", row->item().resolved},
                        {"resolve_enabled", row->resolveButton && row->resolveButton->IsInteractable()}});
    // The button value is false both when the button is missing and when it is switched off.
    return {{"button", panel.moderationButton && panel.moderationButton->activeSelf()},
            {"open", panel.isOpen()},
            {"status", panel.status()},
            {"rows", std::move(rows)}};
}

} // namespace

void AddOnlineState(json& state) {
    if (const PlayFabManager* account = PlayFabManager::Instance) state["account"] = AccountState(*account);
    if (const auto* form = Engine::GameObject::FindObjectOfType<FeedbackManager>(true))
        state["feedback"] = {{"open", form->isOpen()}, {"status", form->status()}, {"sending", form->sending()}};
    if (const auto* panel = Engine::GameObject::FindObjectOfType<ModerationManager>(true))
        state["moderation"] = ModerationState(*panel);
    if (const PurchasesManager* shop = PurchasesManager::Instance()) state["shop"] = ShopState(*shop);
    // The time scale and the audio pause belong to the engine as a whole, yet they are reported
    // only while there is a current PauseManager.
    if (const PauseManager* pause = PauseManager::Current())
        state["pause"] = {{"paused", pause->paused()},
                          {"time_scale", Engine::Time::timeScale()},
                          {"audio_paused", Engine::AudioSystem::paused()}};
}

} // namespace Emberwild::Driver
