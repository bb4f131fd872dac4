/*
 * Gives the first-person tests a complete player whose weapons are worked through the hub, as the
 * game would, and whose results are read from the components. The constructor only wires objects
 * together; nothing runs until Begin() steps the first frame, so a test or derived fixture adds
 * and adjusts its weapons before that. From there the usual path is Item(), then Ready() to equip
 * it, then requests on the hub with time moved on by Seconds().
 */
#pragma once
// A headless local player looking along +Z: a hub, the look ray, a world
// camera and an FPManager holding a stone axe (a tool with its hit relay), a
// torch and a test gun. The axe plays the game's melee clips. Targets are boxes straight ahead.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/player/FPControllers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/util/Random.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/SavableItem.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/player/fp/FPManager.h"
#include "game/player/fp/FPMeleeAnimator.h"
#include "game/player/fp/FPMeleeEventHandler.h"
#include "game/player/fp/FPTool.h"
#include "game/player/fp/FPTorch.h"
#include "game/vitals/IDamageable.h"
#include "game/world/RaycastManager.h"
#include "tests/game/items/ItemFixtures.h"

namespace Emberwild::FPTest {

// Records what it is given.
class Dummy : public Engine::Component, public IDamageable {
public:
    void ReceiveDamage(HealthEventData data) override { hits.push_back(data); }
    // One entry for each call, in order of arrival, so the size is the number of hits.
    std::vector<HealthEventData> hits;
};

// A gun in all that the manager sees of one: it narrows the view when aimed.
class TestGun : public FPWeaponBase {
public:
    bool NarrowsViewWhenAimed() const override { return true; }
    // Accepts each request it gets, so a shot missing from the count was stopped before it reached
    // the gun.
    bool TryAttackOnce(Engine::Camera&) override {
        ++shots;
        return true;
    }
    int shots = 0;
};

// The body of the constructor runs after all members exist, so objects are created while the loop
// is already there. The log is declared before the loop and so outlives it, and can still take
// messages while the world is torn down.
class FPFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.05; // seconds

    FPFixture() {
        // A fixed seed gives each test the same sequence of random numbers on every run.
        Engine::Random::InitState(3);
        Engine::GameObject* player = Engine::GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        ray = player->AddComponent<RaycastManager>();
        ray->m_RayLength = 2.5f;
        Engine::GameObject* eye = Engine::GameObject::Create("WorldCamera", &player->transform());
        camera = eye->AddComponent<Engine::Camera>();
        camera->nearClipPlane = 0.01f;
        camera->fieldOfView = 75.0f;
        ray->WorldCamera = camera;
        weapon = player->AddComponent<PlayerWeapon>();
        // The manager's objects hang below the eye, which hangs below the player, so they follow
        // the view.
        Engine::GameObject* root = Engine::GameObject::Create("FPCamera", &eye->transform());
        manager = root->AddComponent<FPManager>();
        manager->WorldCamera = camera;
        manager->m_WeaponManager = weapon;
        axe = AddObject<FPTool>(*root, "Stone Axe", 0);
        Engine::GameObject::Create(Content::kFPPivot, &axe->transform());
        axe->gameObject().AddComponent<Engine::Animator>(Content::MeleeController());
        axe->gameObject().AddComponent<FPMeleeAnimator>();
        relay = axe->gameObject().AddComponent<FPMeleeEventHandler>();
        axe->m_EventHandler = relay;
        // Shorter than the look ray's 2.5, so a target can be placed within the ray and still out
        // of the axe's reach.
        axe->m_MaxReach = 1.2f;
        axe->m_DamagePerHit = 15.0f;
        axe->m_ToolPurposes = {ToolPurpose::CutWood};
        torch = AddObject<FPTorch>(*root, "Torch", 6);
        torch->m_Light = torch->gameObject().AddComponent<Engine::Light>();
        gun = AddObject<TestGun>(*root, "Pistol", 9);
        GameController::LocalPlayer = hub;
    }
    // Runs before the loop is destroyed, so the global does not keep pointing at a player that is
    // gone.
    ~FPFixture() override { GameController::LocalPlayer = nullptr; }

    // Name and id are set only after AddComponent returns, but still before the first frame. The
    // name matters: tests equip a weapon by making an item of the same name.
    template <class T> T* AddObject(Engine::GameObject& root, const char* name, int id) {
        T* object = Engine::GameObject::Create(name, &root.transform())->AddComponent<T>();
        object->m_ObjectName = name;
        object->m_ObjectID = id;
        return object;
    }

    // Without a durability the item has no such property at all, which differs from a durability
    // of 0. Given values are set against a maximum of 100.
    static std::shared_ptr<SavableItem> Item(const char* name, float durability = -1.0f) {
        ItemProperty::ValueList properties;
        if (durability > -1.0f) properties.push_back(Testing::Durability(durability, 100.0f));
        return std::make_shared<SavableItem>(Testing::MakeItem(name, 1, properties), 1);
    }

    // A box whose near face is `distance` ahead of the eye.
    Engine::GameObject* Target(float distance) {
        Engine::GameObject* object = Engine::GameObject::Create("Target");
        // The box is 0.5 deep, so its centre lies half of that behind the near face: a distance of
        // 8 puts the centre at 8.25.
        object->transform().SetPosition({0.0f, 0.0f, distance + 0.25f});
        object->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        return object;
    }

    void Begin() { loop.Step(1, kFrame); }
    void Seconds(double seconds) { loop.StepSeconds(seconds, kFrame); }
    // Equips and waits out the draw delay.
    void Ready(const std::shared_ptr<SavableItem>& item) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the item not equipped.
        ASSERT_TRUE(hub->ChangeEquippedItem.Try(item, false));
        // The last 0.1 s is a margin of two frames on top of the delay, so the weapon is ready
        // even if rounding costs a frame.
        Seconds(0.6 + manager->m_DrawTime + 0.1);
    }
    // The property is dereferenced unchecked, so the item must have been made with a durability.
    float Durability(const SavableItem& item) const { return item.GetPropertyValue("Durability")->Float().Current(); }

    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    // Filled in by the constructor and not deleted here; the pointers are of use only while the
    // loop's world exists.
    PlayerEventHandler* hub = nullptr;
    RaycastManager* ray = nullptr;
    Engine::Camera* camera = nullptr;
    PlayerWeapon* weapon = nullptr;
    FPManager* manager = nullptr;
    FPTool* axe = nullptr;
    FPMeleeEventHandler* relay = nullptr;
    FPTorch* torch = nullptr;
    TestGun* gun = nullptr;
};

} // namespace Emberwild::FPTest
