#pragma once
#include "content/map/HudPanels.h"

// The game screen of the map: crosshair and prompt, the player panels, the
// on-screen joystick, look area and buttons, and the desktop keys.
namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Emberwild {
class PlayerInputHandler;
namespace GUISystem {
class CrosshairManager;
}
} // namespace Emberwild

namespace Emberwild::Content {

struct ForestHud {
    PlayerInputHandler* input = nullptr;
    GUISystem::CrosshairManager* crosshair = nullptr;
    Engine::GameObject* canvas = nullptr;    // the game screen
    Engine::GameObject* controls = nullptr;  // joystick and buttons, hidden while a screen covers the game
    Engine::Button* craftButton = nullptr;   // opens the crafting screen (key Q)
    Engine::GameObject* aimButton = nullptr; // shown by the hotbar while an aimable item is held
    HudPanels panels;
    Engine::GameObject* buildButtons = nullptr; // "Place", "Rotate", "ExitBuild", shown while a piece is chosen
};

ForestHud BuildForestHud();

} // namespace Emberwild::Content
