// What holding and using things costs, each read against its baseline in the
// same process: a frame with the axe drawn against one with nothing in hand
// (BM_Baseline_FrameNothingHeld), a pistol shot of 8 rays against one of 1
// (BM_Baseline_ShotOneRay), and a frame with 200 arrows in flight against
// the same frame with none (BM_Baseline_FrameNoProjectiles).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/player/FirstPersonRig.h"
#include "content/player/ProjectileTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/view/Camera.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SavableItem.h"
#include "game/player/fp/FPHitscan.h"
#include "game/player/fp/FPManager.h"
#include "game/player/fp/ShaftedProjectile.h"
#include "game/world/RaycastManager.h"

namespace {

using namespace Emberwild;
using Engine::GameObject;
using Engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

// The game's first-person rig on a bare player looking along +Z at a wall.
struct Scene {
    Scene() {
        GameObject* player = GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        RaycastManager* ray = player->AddComponent<RaycastManager>();
        GameObject* eye = GameObject::Create("WorldCameraRoot", &player->transform());
        eye->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
        camera = eye->AddComponent<Engine::Camera>();
        ray->WorldCamera = camera;
        manager = Content::BuildFirstPersonRig(*eye, nullptr);
        manager->WorldCamera = camera;
        GameController::LocalPlayer = hub;
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({0.0f, 1.7f, 20.0f});
        wall->AddComponent<Engine::BoxCollider>()->SetSize({40.0f, 40.0f, 1.0f});
        loop.Step(2, kFrame);
    }
    ~Scene() { GameController::LocalPlayer = nullptr; }

    void Hold(const char* name) {
        ItemDataDef def; // no durability: nothing wears out mid-run
        def.Name = def.DisplayName = name;
        def.StackSize = 1;
        hub->ChangeEquippedItem.Try(std::make_shared<SavableItem>(std::make_shared<ItemData>(std::move(def)), 1), true);
        loop.Step(60, kFrame);
    }

    Engine::HeadlessLoop loop;
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    PlayerEventHandler* hub = nullptr;
    Engine::Camera* camera = nullptr;
    FPManager* manager = nullptr;
};

void BM_Baseline_FrameNothingHeld(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.loop.Step(1, kFrame);
}
BENCHMARK(BM_Baseline_FrameNothingHeld);

void BM_FrameWithTheAxeDrawn(benchmark::State& state) {
    Scene scene;
    scene.Hold("Stone Axe");
    if (!scene.manager->EquippedObject()) state.SkipWithError("the axe was not drawn");
    for (auto _ : state) scene.loop.Step(1, kFrame);
}
BENCHMARK(BM_FrameWithTheAxeDrawn);

void Shots(benchmark::State& state, int rays) {
    Scene scene;
    scene.Hold("Pistol");
    auto* pistol = dynamic_cast<FPHitscan*>(scene.manager->EquippedWeapon());
    if (!pistol) {
        state.SkipWithError("the pistol was not drawn");
        return;
    }
    pistol->m_RayCount = rays;
    for (auto _ : state) pistol->Shoot(*scene.camera);
}

void BM_Baseline_ShotOneRay(benchmark::State& state) { Shots(state, 1); }
BENCHMARK(BM_Baseline_ShotOneRay);

void BM_ShotEightRays(benchmark::State& state) { Shots(state, 8); }
BENCHMARK(BM_ShotEightRays);

// Arrows shot steeply up stay in flight for seconds; a fresh volley goes up
// before the first would come down, outside the timing.
void Flying(benchmark::State& state, int count) {
    Scene scene;
    Content::RegisterProjectileTemplates();
    std::vector<Engine::Ref<ShaftedProjectile>> volley;
    const auto launch = [&] {
        for (auto& arrow : volley)
            if (arrow) Engine::Object::Destroy(&arrow->gameObject());
        scene.loop.Step(1, kFrame);
        volley.clear();
        for (int i = 0; i < count; ++i) {
            GameObject* object = Engine::Templates::Instantiate(
                Content::kArrowTemplate, {static_cast<float>(i % 20), 2.0f, -5.0f - static_cast<float>(i / 20)},
                Engine::Quaternion::LookRotation({0.0f, 1.0f, 0.05f}));
            volley.emplace_back(object->GetComponent<ShaftedProjectile>());
            volley.back()->Launch(scene.hub);
        }
    };
    launch();
    int frames = 0;
    for (auto _ : state) {
        scene.loop.Step(1, kFrame);
        if (++frames % 240 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
    }
}

void BM_Baseline_FrameNoProjectiles(benchmark::State& state) { Flying(state, 0); }
BENCHMARK(BM_Baseline_FrameNoProjectiles);

void BM_Frame200ProjectilesFlying(benchmark::State& state) { Flying(state, 200); }
BENCHMARK(BM_Frame200ProjectilesFlying);

} // namespace
