#include "game/multiplayer/gui/LobbyRoomEntry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/gui/LobbyManager.h"

namespace Emberwild {

void LobbyRoomEntry::Populate(LobbyManager* lm, const Net::RoomInfo& room) {
    lobbyManager = lm;
    roomInfo = room;
    // Room names are typed by other players.
    if (server) server->text = Engine::RichText::Escape(room.name);
    if (players) players->text = std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers);
    isPrivate = room.lobbyProperties.contains("PW");
    if (privateMark) privateMark->SetActive(isPrivate);
    // Bound per row: a template's listener would call the template's entry.
    if (Engine::Button* button = GetComponent<Engine::Button>())
        button->onClick.AddListener(this, &LobbyRoomEntry::Join);
}

void LobbyRoomEntry::Join() {
    if (!lobbyManager) return;
    if (isPrivate)
        lobbyManager->DisplayPasswordWindow(roomInfo);
    else
        lobbyManager->JoinRoom(roomInfo);
}

} // namespace Emberwild
