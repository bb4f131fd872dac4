#pragma once
// The game screen of the map: crosshair and prompt, vitals bars, the
// on-screen joystick, look area and buttons, and the desktop keys.
namespace Engine {
class GameObject;
}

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
    Engine::GameObject* controlButtons = nullptr; // the normal on-screen buttons
    Engine::GameObject* buildButtons = nullptr;   // "Place", "Rotate", "ExitBuild", shown while a piece is chosen
};

ForestHud BuildForestHud();

} // namespace Emberwild::Content
