#pragma once
// The scene the headless game runs until the real game's scenes exist.
namespace Emberwild {

void RegisterDemoScene(int buildIndex);

} // namespace Emberwild
