#include "apps/emberwild/GameSetup.h"

#include "content/map/ForestScene.h"
#include "content/menu/MenuScenes.h"
#include "content/player/PlayerTemplate.h"
#include "content/ui/MessageBoxes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild::Driver {

void SetUpGame(Engine::World& world, bool headless, const Net::ClientSettings& network) {
    // Systems run their BeginFrame in this order: network dispatch, then input.
    world.AddSystem<NetworkService>(network);
    world.AddSystem<Engine::InputSystem>();
    world.AddSystem<Engine::PhysicsSystem>();
    if (!headless) world.AddSystem<Engine::AudioSystem>(); // falls back to silence without a sound device
    Content::RegisterMainMenuScene();
    Content::RegisterForestScene();
    Content::RegisterServerListScene();
    Content::RegisterPlayerTemplate();
    Content::RegisterMessageService();
}

} // namespace Emberwild::Driver
