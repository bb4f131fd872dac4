#include "apps/emberwild/OnlineReport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/frontend/PauseManager.h"
#include "game/online/PlayFabManager.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json AccountState(const PlayFabManager& account) {
    return {{"logged_in", account.IsLoggedIn},       {"player_id", account.PlayFabId},
            {"display_name", account.DisplayName},   {"coins", account.CurrencyBalance},
            {"has_token", account.HasPhotonToken()}, {"login_error", account.LoginError()}};
}

} // namespace

void AddOnlineState(json& state) {
    if (const PlayFabManager* account = PlayFabManager::Instance) state["account"] = AccountState(*account);
    if (const PauseManager* pause = PauseManager::Current())
        state["pause"] = {{"paused", pause->paused()},
                          {"time_scale", Engine::Time::timeScale()},
                          {"audio_paused", Engine::AudioSystem::paused()}};
}

} // namespace Emberwild::Driver
