#pragma once
// The state keys of the game screen's panels and of the sound:
//   player.hotbar_index
//   hud    {hotbar, aim_buttons, defense (the text shown), bars {health, stamina, thirst, hunger} (fills 0..1),
//           notices (texts shown now, oldest first), blood (alpha), indicator {alpha, angle (degrees,
//           counter-clockwise on screen), offset [x, y]}, fader (alpha), inspector (null or {item, name, main,
//           secondary, durability (fill or null), magazine, buttons (shown, by object name)}),
//           character (pieces shown on the figure), underwear}
//   audio  {master_volume, played (clip names, in play order)}
#include <nlohmann/json.hpp>

namespace Emberwild::Driver {

void AddPlayerPanels(nlohmann::json& player);
// Null when the scene has no game screen.
nlohmann::json HudState();
// Null without the audio module.
nlohmann::json AudioState();

} // namespace Emberwild::Driver
