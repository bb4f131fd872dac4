#include "apps/emberwild/SaveReport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/frontend/MessageManager.h"
#include "game/persistence/PlayerSave.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json Boxes(const std::vector<MessageBox>& boxes) {
    json list = json::array();
    for (const MessageBox& box : boxes) list.push_back({{"title", box.title}, {"text", box.text}});
    return list;
}

} // namespace

json SaveState() {
    json state;
    const PlayerSave* player = PlayerSave::Instance();
    state["player_record"] = player ? json(SaveRecord::ToString(player->status())) : json(nullptr);
    json backups = json::array();
    for (const auto& file : Engine::PlayerPrefs::Store().BackupFiles()) backups.push_back(file.filename().string());
    state["backups"] = backups;
    return state;
}

json MessagesState() {
    return {{"shown", Boxes(MessageManager::Shown())}, {"history", Boxes(MessageManager::History())}};
}

} // namespace Emberwild::Driver
