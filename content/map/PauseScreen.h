#pragma once
// The map's pause menu: a "Pause" button on the game screen and the pause
// screen with "Resume", "ReturnToMenu" and "ExitGame".
namespace Emberwild::Content {

struct ForestHud;

void BuildPauseScreen(const ForestHud& hud);

} // namespace Emberwild::Content
