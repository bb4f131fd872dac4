/*
 * Prepares a world for play by adding its engine systems and then registering the scenes and
 * templates that later loads look up. The order matters: systems are added in the order they run,
 * and the recording of sent calls comes last because it needs the network service to exist.
 */
#include "apps/emberwild/GameSetup.h"

#include "content/building/BuildingTemplates.h"
#include "content/items/ShippedItemDatabase.h"
#include "apps/emberwild/CombatState.h"
#include "content/creatures/CreatureTemplates.h"
#include "content/map/ForestScene.h"
#include "content/menu/MenuScenes.h"
#include "content/player/PlayerTemplate.h"
#include "content/stations/StationTemplates.h"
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
    // Headless runs still keep the log of every sound played (the state file's `sounds`).
    world.AddSystem<Engine::AudioSystem>(Engine::AudioDeviceSettings{
        .output = headless ? Engine::AudioDeviceSettings::Output::None : Engine::AudioDeviceSettings::Output::System});
    Content::RegisterMainMenuScene();
    Content::RegisterForestScene();
    Content::RegisterServerListScene();
    Content::RegisterPlayerTemplate();
    // The building templates are made from the item database, so they are skipped if it does not
    // load; the rest of the setup goes on without them.
    if (const auto database = Content::LoadShippedItemDatabase()) Content::RegisterBuildingTemplates(*database);
    Content::RegisterStationTemplates();
    Content::RegisterCreatureTemplates();
    // Would find no service and record nothing if it ran before NetworkService was added.
    WatchSentRpcs(world);
}

} // namespace Emberwild::Driver
