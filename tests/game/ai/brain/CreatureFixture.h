/*
 * Gives creature tests a ready scene and the means to run it: the constructor lays the blocks,
 * bakes the navigation mesh and then adds the player, in that order. A test next makes a creature,
 * moves the player to set distances and steps the loop, whose world holds the physics and
 * navigation systems. The step size is fixed and the random state is seeded, so runs can be
 * compared.
 */
#pragma once
// A headless 40 x 40 floor with a navigation mesh, a wall, one player on the
// Player layer and creatures built like the game's: hub, agent, settings,
// brain and the creature animator, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include "content/creatures/CreatureControllers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/util/Random.h"
#include "game/ai/brain/AIAnimator.h"
#include "game/ai/brain/AIBrain.h"
#include "game/core/GameLayers.h"
#include "game/core/PlayerEventHandler.h"

namespace Emberwild::AITest {

class CreatureFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    CreatureFixture() {
        Engine::Random::InitState(3);
        GameLayers::Register();
        // Centred half its height down, so the top lies at y = 0, where creatures and the player
        // stand.
        Block("Floor", {0, -0.5f, 0}, {40, 1, 40});
        Block("Wall", {10, 1.5f, 0}, {0.5f, 3, 6});
        // Baked once the floor and wall stand and before the player exists, so the player's
        // capsule cannot leave a mark on the mesh.
        nav.BakeScene();
        player = Engine::GameObject::Create("Player");
        player->SetLayer(GameLayers::Player);
        player->AddComponent<PlayerEventHandler>();
        auto* capsule = player->AddComponent<Engine::CapsuleCollider>();
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        PlacePlayer({0, 0, 8});
    }

    static Engine::GameObject* Block(const char* name, Engine::Vector3 at, Engine::Vector3 size) {
        Engine::GameObject* o = Engine::GameObject::Create(name);
        o->transform().SetPosition(at);
        o->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return o;
    }

    void PlacePlayer(Engine::Vector3 at) { player->transform().SetPosition(at); }

    // A creature facing +z at `at`, seeing 20 m; `configure` adds goals and actions before its first frame.
    template <class F> AI::AIBrain& Creature(Engine::Vector3 at, F&& configure) {
        Engine::GameObject* root = Engine::GameObject::Create("Cannibal");
        root->transform().SetPosition(at);
        root->AddComponent<AIEventHandler>();
        auto* agent = root->AddComponent<Engine::NavMeshAgent>();
        agent->SetStoppingDistance(1.2f);
        auto* settings = root->AddComponent<AI::AISettings>();
        settings->m_Detection.m_ViewRadius = 20;
        settings->m_Detection.m_SpotMask = 1 << GameLayers::Player;
        // Bit 0, that is layer 0, unlike the line above, which shifts to the Player layer's bit.
        settings->m_Detection.m_ObstacleMask = 1;
        auto* brain = root->AddComponent<AI::AIBrain>();
        brain->m_Settings = settings;
        // Brain and settings point at each other, so both links are set before `configure` or any
        // frame runs.
        settings->m_Brain = brain;
        auto* animator = root->AddComponent<Engine::Animator>(Content::CannibalController());
        root->AddComponent<AI::AIAnimator>()->m_Animator = animator;
        configure(*brain, *settings);
        return *brain;
    }

    void Frames(int count) { loop.Step(count, kFrame); }
    void Seconds(double seconds) { loop.StepSeconds(seconds, kFrame); }

    // Declared before the loop, so it is built first and destroyed last and is still there while
    // the loop is torn down.
    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    Engine::NavigationSystem& nav = loop.world().AddSystem<Engine::NavigationSystem>();
    Engine::GameObject* player = nullptr;
};

} // namespace Emberwild::AITest
