/*
 * Drives the health rules of creatures and building pieces through the hub on their object: a test
 * sends a hit or a landing to the hub, the vitals answer, and the result is read from the hub's
 * health or the animator. The loop is created before any object, and options are set before the
 * first step, because the vitals take up their starting values and begin to answer in their first
 * frame. Creatures react to falls and hurt animations, while pieces ignore falls and switch
 * themselves off when there is nothing to regenerate.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"

#include <memory>
#include "game/core/AIEventHandler.h"
#include "game/vitals/AnimalVitals.h"
#include "game/vitals/PieceVitals.h"

namespace Emberwild {
namespace {

TEST(OtherVitalsTest, AnimalStartsAtItsMaxHealthWithoutAHurtReaction) {
    Engine::HeadlessLoop loop;
    auto* wolf = Engine::GameObject::Create("Wolf");
    auto* hub = wolf->AddComponent<AIEventHandler>();
    auto* vitals = wolf->AddComponent<AnimalVitals>();
    vitals->m_MaxHealth = 60;
    vitals->m_HealthRegeneration.m_Enabled = false;
    int healthListeners = 0;
    // Added before the first frame, so it would notice if the starting value were announced as a
    // change. Going from 100 to 60 with a message would look like a hit.
    hub->Health.AddChangeListener([&healthListeners] { ++healthListeners; });
    loop.Step(1, 0.05);
    EXPECT_EQ(hub->Health.Get(), 60.0f);
    EXPECT_EQ(healthListeners, 0);
    // Resistance only: 20 x 0.9; no defense on creatures.
    EXPECT_TRUE(hub->ChangeHealth.Try(HealthEventData(-20, DamageType::Generic)));
    EXPECT_NEAR(hub->Health.Get(), 42.0f, 1e-4f);
    // The 50 points become 45 after resistance, more than the 42 left, so health stops at zero.
    hub->Land.Send(7.5f); // 50 points before resistance
    EXPECT_NEAR(hub->Health.Get(), 0.0f, 1e-4f);
}

TEST(OtherVitalsTest, HurtReactionDrivesTheAnimatorOnLossesOnly) {
    Engine::HeadlessLoop loop;
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->parameters = {{"Get Hit Amount", Engine::AnimatorParameterType::Float, 0.0f},
                              {"Get Hit", Engine::AnimatorParameterType::Trigger}};
    Engine::AnimatorLayerDef base{.name = "Base"};
    base.states = {{.name = "Idle", .length = 1.0f, .loop = true}};
    controller->layers = {base};

    auto* boar = Engine::GameObject::Create("Boar");
    auto* hub = boar->AddComponent<AIEventHandler>();
    auto* animator = boar->AddComponent<Engine::Animator>(controller);
    auto* vitals = boar->AddComponent<AnimalVitals>();
    vitals->m_Animator = animator;
    vitals->m_HealthRegeneration.m_Enabled = false;
    loop.Step(1, 0.05);

    // Sets the starting point without telling the listeners, so the step from 70 to 80 is the
    // first change the vitals hear of.
    hub->Health.SetAndDontUpdate(70);
    hub->Health.Set(80); // a gain: no reaction
    EXPECT_FALSE(animator->GetBool("Get Hit"));
    hub->ChangeHealth.Try(HealthEventData(-20, DamageType::Generic)); // 18 after resistance
    EXPECT_NEAR(hub->Health.Get(), 62.0f, 1e-4f);
    // The amount is the loss divided by 30, so 18 points give 0.6. No frame runs after the hit and
    // no transition uses the trigger, so it can still be read as set.
    EXPECT_NEAR(animator->GetFloat("Get Hit Amount"), 18.0f / 30.0f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("Get Hit"));
}

TEST(OtherVitalsTest, PieceTakesRequestsFromItsFirstRunOn) {
    Engine::HeadlessLoop loop;
    auto* wall = Engine::GameObject::Create("Wall");
    auto* hub = wall->AddComponent<EntityEventHandler>();
    auto* vitals = wall->AddComponent<PieceVitals>();
    vitals->m_Resistance = 0.5f;
    EXPECT_FALSE(hub->ChangeHealth.Try(HealthEventData(-10, DamageType::Generic))); // no tryer yet
    loop.Step(1, 0.05);
    EXPECT_TRUE(hub->ChangeHealth.Try(HealthEventData(-10, DamageType::Generic)));
    EXPECT_EQ(hub->Health.Get(), 95.0f);
    // By the rule for creatures this landing would cost about 133 points before resistance, so a
    // piece that listened for it would be destroyed.
    hub->Land.Send(20.0f); // pieces take no fall damage
    EXPECT_EQ(hub->Health.Get(), 95.0f);
}

TEST(OtherVitalsTest, PieceRegeneratesOnlyWhileDamagedAndWakesOnAnyHealthChange) {
    Engine::HeadlessLoop loop;
    auto* wall = Engine::GameObject::Create("Wall");
    auto* hub = wall->AddComponent<EntityEventHandler>();
    auto* vitals = wall->AddComponent<PieceVitals>();
    vitals->m_Resistance = 0.0f;
    vitals->m_HealthRegeneration.m_Pause = 0.1f;
    loop.Step(2, 0.05);
    EXPECT_FALSE(vitals->enabled()) << "a whole piece sleeps";

    ASSERT_TRUE(hub->ChangeHealth.Try(HealthEventData(-10, DamageType::Generic)));
    EXPECT_TRUE(vitals->enabled()) << "damage wakes it";
    // The pause of 0.1 s and one second of regeneration fit well into these two seconds, which
    // leaves frames for the piece to fall asleep.
    loop.Step(40, 0.05); // 10 points at 10 a second, after the pause
    EXPECT_EQ(hub->Health.Get(), GenericVitals::HealthCeiling);
    EXPECT_FALSE(vitals->enabled()) << "whole again, it sleeps again";

    // This value skips ChangeHealth, so the sleeping piece has to wake through the health change
    // itself. It also starts no pause: the very next frame already adds 0.5 points.
    hub->Health.Set(60.0f); // health from a save or from the owner
    loop.Step(1, 0.05);
    EXPECT_GT(hub->Health.Get(), 60.0f);
    hub->Health.Set(0.0f);
    loop.Step(1, 0.05);
    EXPECT_FALSE(vitals->enabled()) << "a destroyed piece never regenerates";
}

TEST(OtherVitalsTest, VitalsWithoutAHubStayInert) {
    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    auto* crate = Engine::GameObject::Create("Crate");
    auto* piece = crate->AddComponent<PieceVitals>();
    auto* animal = crate->AddComponent<AnimalVitals>();
    loop.Step(10, 0.05);
    animal->On_Landed(30.0f);
    // Dereferencing the temporary pointer gives an lvalue, which a non-const reference can bind
    // to, and the data lives until the end of the full expression.
    EXPECT_FALSE(piece->Try_ChangeHealth(*std::make_unique<HealthEventData>(-10.0f, DamageType::Generic)));
    // One line per component, not one per frame.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No EntityEventHandler found on 'Crate'"), 2);
}

} // namespace
} // namespace Emberwild
