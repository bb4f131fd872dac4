/*
 * Keeps the coin label in step with the account. Start shows the cached balance, subscribes to
 * balance updates and, when already logged in, takes the account's figure and asks for a fresh
 * one. SetBalanceFromServer stores a reported balance and starts the count, which Update then
 * advances frame by frame beside the red flash.
 */
#include "game/online/MoneyManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/online/PlayFabManager.h"

using namespace Engine;

namespace Emberwild {

void MoneyManager::Start() {
    money = PlayerPrefs::GetInt(PlayFabManager::CurrencyCachePrefKey, 0);
    oldMoney = money;
    if (UIMoney) {
        Show(money);
        // Taken before a flash can tint the label, because the fade in Update has to end on the
        // label's own colour.
        mainColor = UIMoney->color;
    }
    PlayFabManager* account = PlayFabManager::Instance;
    if (!account) return;
    account->OnCurrencyUpdated.Add({this, &MoneyManager::SetBalanceFromServer});
    m_Subscribed = true;
    if (account->IsLoggedIn) {
        SetBalanceFromServer(account->CurrencyBalance);
        account->RefreshCurrency();
    }
}

void MoneyManager::OnDestroy() {
    if (m_Subscribed && PlayFabManager::Instance)
        PlayFabManager::Instance->OnCurrencyUpdated.Remove({this, &MoneyManager::SetBalanceFromServer});
}

void MoneyManager::SetBalanceFromServer(int balance) {
    oldMoney = money;
    money = balance;
    if (UIMoney)
        UpdateMoney();
    else
        PlayerPrefs::SetInt(PlayFabManager::CurrencyCachePrefKey, money);
}

void MoneyManager::UpdateMoney() {
    PlayerPrefs::SetInt(PlayFabManager::CurrencyCachePrefKey, money);
    PlayerPrefs::Save();
    // A running count keeps its elapsed time and heads for the new `money`.
    if (animated) return;
    animated = true;
    m_CountTime = 0.0f;
}

bool MoneyManager::CheckMoney(int m) {
    if (money >= m) return true;
    m_Flash = 0.0f;
    return false;
}

void MoneyManager::Update() {
    if (animated) {
        if (oldMoney == money) {
            animated = false;
        } else if (std::abs(money - oldMoney) < 10) {
            // With a small gap the share below could truncate to no movement, so single steps make
            // sure the count arrives: 95 to 100 takes five frames.
            oldMoney += money > oldMoney ? 1 : -1;
        } else {
            m_CountTime += Time::deltaTime();
            const float share = std::clamp(curve.Evaluate(m_CountTime / kCountSeconds), 0.0f, 1.0f);
            // The share applies to the gap that is left, not to the whole way: at 0.5, 0 on the
            // way to 100 becomes 50, then 75.
            oldMoney = static_cast<int>(oldMoney + (money - oldMoney) * share);
        }
        Show(oldMoney);
    }
    if (m_Flash < 1.0f && UIMoney) {
        m_Flash = std::min(1.0f, m_Flash + Time::deltaTime() / kFlashSeconds);
        UIMoney->color = Color::Lerp({1, 0, 0, 1}, mainColor, m_Flash);
    }
}

void MoneyManager::Show(int value) {
    if (UIMoney) UIMoney->text = std::to_string(value);
}

} // namespace Emberwild
