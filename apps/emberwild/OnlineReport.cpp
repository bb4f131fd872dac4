#include "apps/emberwild/OnlineReport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/frontend/MessageManager.h"
#include "game/frontend/PauseManager.h"
#include "game/online/PlayFabManager.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json Boxes(const std::vector<MessageBox>& boxes) {
    json out = json::array();
    for (const MessageBox& box : boxes) out.push_back({{"title", box.title}, {"text", box.text}});
    return out;
}

json AccountState(const PlayFabManager& account) {
    return {{"logged_in", account.IsLoggedIn},       {"player_id", account.PlayFabId},
            {"display_name", account.DisplayName},   {"coins", account.CurrencyBalance},
            {"has_token", account.HasPhotonToken()}, {"login_error", account.LoginError()}};
}

} // namespace

void AddOnlineState(json& state) {
    state["messages"] = {{"shown", Boxes(MessageManager::Shown())}, {"history", Boxes(MessageManager::History())}};
    if (const PlayFabManager* account = PlayFabManager::Instance) state["account"] = AccountState(*account);
    if (const PauseManager* pause = PauseManager::Current())
        state["pause"] = {{"paused", pause->paused()},
                          {"time_scale", Engine::Time::timeScale()},
                          {"audio_paused", Engine::AudioSystem::paused()}};
}

} // namespace Emberwild::Driver
