#pragma once
// The menu's play-alone road into the map for benchmarks: seeded, quiet,
// the local player spawned. False when no player spawned.
#include "apps/emberwild/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/frontend/MenuManager.h"

namespace Emberwild::Bench {

inline bool EnterMapAlone(Engine::HeadlessLoop& loop) {
    Engine::Log::SetEcho(false);
    Engine::Random::InitState(1);
    Driver::SetUpGame(loop.world(), true);
    loop.world().LoadSceneNow(0);
    loop.Step(1);
    Engine::GameObject::FindObjectOfType<MenuManager>()->Play();
    loop.StepSeconds(3.0);
    return GameController::LocalPlayer.Get() != nullptr;
}

} // namespace Emberwild::Bench
