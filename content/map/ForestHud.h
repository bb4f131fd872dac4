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
    Engine::GameObject* canvas = nullptr; // the game screen
};

ForestHud BuildForestHud();

} // namespace Emberwild::Content
