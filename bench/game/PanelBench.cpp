// The player panels' cost on the game screen: a forest frame with the
// hotbar, inspector, figure, vitals, damage and fader panels bound to the
// spawned player, against the same frame with them switched off (the screen
// as it was before them) as the baseline in the same process; and a frame
// that takes one hit from the side (blood flash, arrow, armour wear).
#include <benchmark/benchmark.h>

#include "apps/emberwild/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/frontend/MenuManager.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/CharacterEquipment.h"
#include "game/items/gui/CharacterEquipmentHandler.h"
#include "game/items/gui/DamageGUI.h"
#include "game/items/gui/Hotbar.h"
#include "game/items/gui/ItemInspector.h"
#include "game/items/gui/PlayerStatsGUI.h"
#include "game/items/gui/PlayerVitalsGUI.h"
#include "game/items/gui/ScreenFader.h"

namespace {

using namespace Engine;
using namespace Emberwild;

// Puts on what a hit wore out, so every timed frame wears both pieces.
void Wear() {
    InventoryController* inventory = InventoryController::Instance();
    int added = 0;
    const auto& places = inventory->EquipmentList();
    for (const auto& [item, place] : {std::pair{"Leather Jacket", "Torso"}, std::pair{"Iron Helmet", "Head"}})
        for (std::size_t i = 0; i < places.size(); ++i)
            if (places[i] == place && !inventory->GetEquipmentHolders()[i]->HasItem())
                inventory->AddItemToCollection(item, 1, place, added);
}

// The menu's play-alone road into the forest, wearing a jacket and a helmet.
bool IntoTheForest(HeadlessLoop& loop) {
    Log::SetEcho(false);
    Random::InitState(1);
    Driver::SetUpGame(loop.world(), true);
    loop.world().LoadSceneNow(0);
    loop.Step(1);
    GameObject::FindObjectOfType<MenuManager>()->Play();
    loop.StepSeconds(3.0);
    InventoryController* inventory = InventoryController::Instance();
    if (!GameController::LocalPlayer || !inventory) return false;
    Wear();
    loop.Step(1);
    return true;
}

template <class T> void SwitchOff() {
    for (T* panel : GameObject::FindObjectsOfType<T>()) panel->SetEnabled(false);
}

void BM_GameScreenFramePanelsOff(benchmark::State& state) {
    HeadlessLoop loop;
    if (!IntoTheForest(loop)) return state.SkipWithError("no player spawned");
    SwitchOff<GUISystem::Hotbar>();
    SwitchOff<GUISystem::ItemInspector>();
    SwitchOff<GUISystem::DamageGUI>();
    SwitchOff<GUISystem::ScreenFader>();
    SwitchOff<GUISystem::PlayerVitalsGUI>();
    SwitchOff<GUISystem::PlayerStatsGUI>();
    SwitchOff<GUISystem::CharacterEquipment>();
    SwitchOff<GUISystem::CharacterEquipmentHandler>();
    for (auto _ : state) loop.Step(1);
}
BENCHMARK(BM_GameScreenFramePanelsOff)->Unit(benchmark::kMicrosecond);

void BM_GameScreenFramePanelsBound(benchmark::State& state) {
    HeadlessLoop loop;
    if (!IntoTheForest(loop)) return state.SkipWithError("no player spawned");
    for (auto _ : state) loop.Step(1);
}
BENCHMARK(BM_GameScreenFramePanelsBound)->Unit(benchmark::kMicrosecond);

// Each frame one blow from the left, healed again so the player lives on.
void BM_GameScreenFrameWithAHit(benchmark::State& state) {
    HeadlessLoop loop;
    if (!IntoTheForest(loop)) return state.SkipWithError("no player spawned");
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    for (auto _ : state) {
        const Vector3 from = hub->transform().position() + Vector3{-5, 0, 0};
        hub->ChangeHealth.Try(HealthEventData(-5, nullptr, from, {1, 0, 0}, 0, DamageType::Generic));
        hub->Health.Set(100);
        loop.Step(1);
        state.PauseTiming();
        Wear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameScreenFrameWithAHit)->Unit(benchmark::kMicrosecond);

} // namespace
