/*
 * Builds the scene shared by the tests that need a moving player. The constructor lays the ground,
 * then puts hub, capsule and controller on one object and wires them before a frame runs. Tests
 * set inputs or start activities on the hub, step time with Frames or Seconds, and read the
 * outcome from the hub, the capsule or the controller.
 */
#pragma once
// A headless player on flat ground: hub, the engine's capsule and the
// movement controller, stepped with a fixed frame time.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/PlayerEventHandler.h"
#include "game/player/CCDrivenController.h"

namespace Emberwild::PlayerTest {

class MovementFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    MovementFixture() {
        // The block is 1 high and centred at -0.5, so its top is the ground at y = 0.
        Block({0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
        Engine::GameObject* object = Engine::GameObject::Create("Player");
        object->transform().SetPosition({0.0f, 0.02f, 0.0f});
        hub = object->AddComponent<PlayerEventHandler>();
        capsule = object->AddComponent<Engine::CharacterController>();
        capsule->SetHeight(2.0f);
        capsule->SetRadius(0.4f);
        // Half the height of 2 puts the capsule's lower end at the object's origin, so position()
        // is the player's feet.
        capsule->SetCenter({0.0f, 1.0f, 0.0f});
        movement = object->AddComponent<CCDrivenController>();
        movement->m_Controller = capsule;
        // Runs and jumps are refused on low stamina, so tests start with plenty.
        hub->Stamina.Set(100.0f);
    }

    Engine::GameObject* Block(Engine::Vector3 centre, Engine::Vector3 size, Engine::Vector3 euler = {}) {
        Engine::GameObject* block = Engine::GameObject::Create("Block");
        block->transform().SetPosition(centre);
        block->transform().SetEulerAngles(euler);
        block->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return block;
    }

    void Frames(int n) { loop.Step(n, kFrame); }
    void Seconds(double s) { loop.StepSeconds(s, kFrame); }
    // Lets the capsule touch the ground once, as after a spawn.
    void Settle() { Seconds(0.5); }
    Engine::Vector3 position() const { return hub->transform().position(); }

    Engine::LogCapture log;
    // The order matters: the log listens before the loop exists, and physics is added to the
    // loop's world.
    Engine::HeadlessLoop loop;
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    PlayerEventHandler* hub = nullptr;
    Engine::CharacterController* capsule = nullptr;
    CCDrivenController* movement = nullptr;
};

} // namespace Emberwild::PlayerTest
