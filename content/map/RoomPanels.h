#pragma once
// The map's room screens: the players panel (top right, kick buttons for the
// master), the chat button, field and feed (top centre), and the canvas that
// holds the name labels of other players. Made with the scene, so the
// scene views of the list and the chat exist before queued calls arrive.
namespace Engine {
class GameObject;
}

namespace Emberwild {
class ChatManager;
class PlayersList;
} // namespace Emberwild

namespace Emberwild::Content {

struct RoomPanels {
    PlayersList* playersList = nullptr;
    ChatManager* chatManager = nullptr;
    Engine::GameObject* chatButton = nullptr;
};

RoomPanels BuildRoomPanels();

} // namespace Emberwild::Content
