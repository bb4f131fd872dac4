/*
 * Drives the menu into the map and then builds the crowded forest at the local player's position.
 * Frame is polled: each stage waits as many frames as its object takes to appear.
 */
#include "apps/emberwild/ScenarioRunner.h"

#include "content/scenarios/CrowdedForest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/frontend/MenuManager.h"

namespace Emberwild::Driver {

bool ScenarioRunner::Known(const std::string& name) { return name == "crowded"; }

void ScenarioRunner::Frame(float) {
    if (built_) return;
    if (!playing_) {
        if (MenuManager* menu = Engine::GameObject::FindObjectOfType<MenuManager>()) {
            menu->Play();
            playing_ = true;
        }
        return;
    }
    PlayerEventHandler* player = GameController::LocalPlayer.Get();
    if (!player) return;
    // Set before the build, so later frames return at once.
    built_ = true;
    Scenarios::BuildCrowdedForest(player->transform().position());
}

} // namespace Emberwild::Driver
