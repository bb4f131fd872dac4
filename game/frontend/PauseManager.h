#pragma once
// The map's pause menu. Alone (offline) a pause stops game time and all
// sound; online the world runs on behind the pause screen. In both, the
// game screen goes away, the view stops following the pointer and the
// player's keys, stick and buttons stop reaching the character.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Emberwild {

class MouseLook;

class PauseManager : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> mainCanvas;  // the game screen
    Engine::Ref<Engine::GameObject> pauseCanvas; // the pause screen
    Engine::Ref<Engine::GameObject> playerInput; // the object holding the player's input components
    Engine::Ref<MouseLook> mouseLook;            // the local player's; found at pause time when unset

    void SetPause(bool paused);
    // Back to the main menu: leaves the room (whose leave loads scene 0), else loads scene 0.
    void Menu();
    void Exit();
    bool paused() const { return m_Paused; }

    // A pause menu of the current scene that is paused, if any.
    static const PauseManager* Current();

protected:
    void OnDestroy() override;

private:
    void BlockPlayerInput(bool blocked);
    bool m_Paused = false;
};

} // namespace Emberwild
