#pragma once
// What every run of the game registers before the first scene: the engine
// modules of the world, the three scenes and the player template.
#include "net/client/ClientSettings.h"

namespace Engine {
class World;
}

namespace Emberwild::Driver {

// headless: no audio device is opened. `network`: where the online road goes.
void SetUpGame(Engine::World& world, bool headless, const Net::ClientSettings& network = {});

} // namespace Emberwild::Driver
