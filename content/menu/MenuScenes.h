#pragma once
// Scene 0, the main menu (title, terms window, play alone and play online),
// and scene 2, the server list (name, search, rooms, host and password
// panels, back to the menu).
namespace Emberwild::Content {

inline constexpr int kMainMenuScene = 0;
inline constexpr int kServerListScene = 2;

void RegisterMainMenuScene(int buildIndex = kMainMenuScene);
void RegisterServerListScene(int buildIndex = kServerListScene);

} // namespace Emberwild::Content
