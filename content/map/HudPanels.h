#pragma once
// The player panels of the game screen, built by code: the vitals bars, the
// blood flash and the hit-direction arrow, and the black
// fader on a canvas above every other. The pictures (arrow, hotbar frame)
// are painted here and registered as sprites.
namespace Engine {
class GameObject;
}

namespace Emberwild {
namespace GUISystem {
class DamageGUI;
class PlayerVitalsGUI;
class ScreenFader;
} // namespace GUISystem
} // namespace Emberwild

namespace Emberwild::Content {

struct HudPanels {
    GUISystem::PlayerVitalsGUI* vitals = nullptr;
    GUISystem::DamageGUI* damage = nullptr;
    GUISystem::ScreenFader* fader = nullptr;
};

inline constexpr const char* kHitArrowSprite = "HUD/Hit Arrow "; // followed by the step, 0..15
inline constexpr const char* kHotbarFrameSprite = "HUD/Hotbar Frame";

// Registers the painted pictures once.
void RegisterHudSprites();
HudPanels BuildHudPanels(Engine::GameObject& canvas);

} // namespace Emberwild::Content
