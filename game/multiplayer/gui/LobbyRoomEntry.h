#pragma once
// One row of the server list: the room's name and occupancy; a private row
// asks for the password before it joins.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "net/protocol/Messages.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Emberwild {

class LobbyManager;

class LobbyRoomEntry : public Engine::Component {
public:
    Engine::Ref<Engine::Text> server;            // room name
    Engine::Ref<Engine::Text> players;           // "3/8"
    Engine::Ref<Engine::GameObject> privateMark; // shown on private rows
    Engine::Ref<LobbyManager> lobbyManager;
    Net::RoomInfo roomInfo;
    bool isPrivate = false;

    void Populate(LobbyManager* lm, const Net::RoomInfo& room);
    void Join(); // the row's button
};

} // namespace Emberwild
