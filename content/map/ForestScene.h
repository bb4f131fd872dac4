#pragma once
// Scene 1, the map: the forest terrain with its trees, rocks, lake and
// climbing tower, the spawn points, the light, the world camera, the game
// screen and the room play that spawns the local player.
namespace Emberwild::Content {

inline constexpr int kMapScene = 1;

void RegisterForestScene(int buildIndex = kMapScene);

} // namespace Emberwild::Content
