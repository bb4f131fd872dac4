#pragma once
// The scene the game shows until the real game's scenes exist: a lit patch
// of hills with trees, rocks and a campfire under a foggy sky, walked in
// first person with an axe in hand.
namespace Emberwild {

void RegisterDemoScene(int buildIndex);

} // namespace Emberwild
