#pragma once
// The password prompt of a private room. The lobby only learns that a room
// is private, never its digest: the digest of what the player typed goes
// with the join and the server compares it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "net/protocol/Messages.h"

namespace Engine {
class InputField;
}

namespace Emberwild {

class LobbyManager;

class LobbyPasswordPanel : public Engine::Component {
public:
    Engine::Ref<LobbyManager> lobbyManager;
    Engine::Ref<Engine::InputField> passwordField;
    Net::RoomInfo selectedRoom;
    bool inputAnimated = false;

    void InitWindow(const Net::RoomInfo& room);
    void EnterToRoom(); // the confirm button
    // The server refused the digest: flash the field, tell nobody else.
    void WrongPassword(const std::string& room);
    // Empty text gives empty text, which never equals a digest.
    static std::string Md5Sum(const std::string& text);

private:
    void Flash();
};

} // namespace Emberwild
