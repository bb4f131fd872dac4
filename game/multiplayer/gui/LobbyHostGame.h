#pragma once
// The host panel: a room name ("Room 100".."Room 998" to start with), a
// player limit of 2 to 8 and an optional password, published as its digest
// under the room property "PW".
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class InputField;
class Text;
class Toggle;
} // namespace Engine

namespace Emberwild {

class LobbyManager;

class LobbyHostGame : public Engine::Component {
public:
    static constexpr float kHostDelay = 2.0f;  // seconds of game time
    static constexpr float kLobbyWait = 10.0f; // seconds of game time
    static constexpr std::uint8_t kMinPlayers = 2;
    static constexpr std::uint8_t kMaxPlayers = 8;

    Engine::Ref<LobbyManager> lobbyManager;
    Engine::Ref<Engine::InputField> serverName;
    Engine::Ref<Engine::Text> maxPlayersValue;
    Engine::Ref<Engine::Toggle> privateToggle; // on the panel; nothing reads it
    Engine::Ref<Engine::InputField> passwordField;
    Engine::Ref<Engine::GameObject> loadingUI;
    std::uint8_t maxPlayers = 4;
    bool inputAnimated = false;

    void LessPlayers();
    void MorePlayers();
    void StartServer(); // the host button
    void PreCreateRoom(const std::string& name, std::optional<std::string> password);
    void CreateRoom(const std::string& name, const std::optional<std::string>& password);
    // No value for empty text, so a room hosted without a password is public.
    static std::optional<std::string> Md5Sum(const std::string& text);

protected:
    void Start() override;

private:
    Engine::Routine CreateLater(std::string name, std::optional<std::string> password);
    Engine::Routine CreateWhenInLobby(std::string name, std::optional<std::string> password);
    void WriteMaxPlayers();
};

} // namespace Emberwild
