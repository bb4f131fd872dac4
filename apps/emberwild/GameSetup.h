#pragma once
// What every run of the game registers before the first scene: the engine
// modules of the world, the three scenes and the player template.
namespace Engine {
class World;
}

namespace Emberwild::Driver {

// headless: no audio device is opened.
void SetUpGame(Engine::World& world, bool headless);

} // namespace Emberwild::Driver
