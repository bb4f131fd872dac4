/*
 * Checks the rules that a change of the player's health passes through, and the sounds that go
 * with it. A request on the hub is first scaled by defense, then reported to the listeners, and
 * takes a tenth less from health if it is damage; the result is held between 0 and 100. Values
 * written directly, by the hub or by the vitals, skip defense and resistance but are still checked
 * for range and for being finite.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "tests/game/vitals/VitalsFixture.h"

namespace Emberwild::VitalsTest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using PlayerVitalsTest = PlayerFixture;

TEST_F(PlayerVitalsTest, ChangeHealthRules) {
    struct Case {
        const char* name;
        int defense;
        float health, delta;
        bool approved;
        float healthAfter;
        // Empty means that the request was refused and the listeners must not be called at all.
        // Otherwise it is the change after defense, but before resistance and the limits of
        // health.
        std::optional<float> listenersSee;
    };
    // In the first entry defense 50 turns -20 into -10, which the listeners see, and resistance
    // leaves -9, so 100 becomes 91. Healing is not resisted: 20 becomes 10 and 50 becomes 60.
    // Defense counts as 0 to 100, so 150 gives a change of 0 that is still approved, and -50
    // leaves the full 20, or 18 after resistance.
    const Case cases[] = {
        {"defense halves a hit, resistance takes a tenth", 50, 100, -20, true, 91, -10},
        {"defense halves healing too", 50, 50, 20, true, 60, 10},
        {"healing at full health is refused", 0, 100, 10, false, 100, std::nullopt},
        {"healing stops at the ceiling", 0, 99.5f, 10, true, 100, 10},
        {"a dead player takes no damage", 0, 0, -5, false, 0, std::nullopt},
        {"a dead player is not healed", 0, 0, 5, false, 0, std::nullopt},
        {"damage stops at zero", 0, 10, -50, true, 0, -50},
        {"defense above 100 blocks the hit, never heals", 150, 80, -20, true, 80, 0},
        {"negative defense never amplifies", -50, 80, -20, true, 62, -20},
        {"a non-finite change is refused", 0, 80, kNaN, false, 80, std::nullopt},
    };
    Begin();
    for (const Case& c : cases) {
        changes.clear();
        hub->Defense.Set(c.defense);
        hub->Health.SetAndDontUpdate(c.health);
        EXPECT_EQ(hub->ChangeHealth.Try(HealthEventData(c.delta, DamageType::Generic)), c.approved) << c.name;
        EXPECT_NEAR(hub->Health.Get(), c.healthAfter, 1e-4f) << c.name;
        ASSERT_EQ(changes.size(), c.listenersSee ? 1u : 0u) << c.name;
        if (c.listenersSee) {
            EXPECT_NEAR(changes[0].Delta, *c.listenersSee, 1e-4f) << c.name;
        }
    }
    // One entry holds a NaN; the other refusals are ordinary and leave no such warning.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "not a finite number"), 1);
}

TEST_F(PlayerVitalsTest, FallDamage) {
    struct Case {
        float landSpeed;
        float healthAfter;
        bool hurts;
    };
    // From a speed of 4 on, a landing costs speed / 15 x 100 points, less a tenth: at 15 that is
    // 100, then 90, which leaves 10.
    const Case cases[] = {
        {3.9f, 100, false},
        {4.0f, 100 - 4.0f / 15 * 100 * 0.9f, true}, // about 26.7 before resistance
        {15.0f, 10, true},
        {30.0f, 0, true}, // 200 points before resistance
    };
    Begin();
    for (const Case& c : cases) {
        hub->Health.SetAndDontUpdate(100);
        // The play log keeps growing over the cases, so the sounds are counted as a difference.
        const int thuds = Plays("thud");
        hub->Land.Send(c.landSpeed);
        EXPECT_NEAR(hub->Health.Get(), c.healthAfter, 1e-3f) << c.landSpeed;
        EXPECT_EQ(Plays("thud") - thuds, c.hurts ? 1 : 0) << c.landSpeed;
    }
}

TEST_F(PlayerVitalsTest, FallSoundPlaysEvenWhenTheDamageIsRefused) {
    Begin();
    hub->Health.SetAndDontUpdate(0);
    hub->Land.Send(8.0f);
    EXPECT_EQ(hub->Health.Get(), 0.0f);
    EXPECT_EQ(Plays("thud"), 1);
}

TEST_F(PlayerVitalsTest, HurtReactionScreamsAtMostOncePerInterval) {
    vitals->m_HealthRegeneration.m_Enabled = false;
    Begin();
    hub->ChangeHealth.Try(HealthEventData(-5, DamageType::Generic));
    Seconds(0.5);
    hub->ChangeHealth.Try(HealthEventData(-5, DamageType::Generic));
    EXPECT_EQ(Plays("scream"), 1);
    // Together with the half second above, 1.1 s have passed since the first scream, enough for
    // the next.
    Seconds(0.6);
    hub->ChangeHealth.Try(HealthEventData(-5, DamageType::Generic));
    EXPECT_EQ(Plays("scream"), 2);
    hub->ChangeHealth.Try(HealthEventData(5, DamageType::Generic)); // healing is no hurt
    Seconds(1.5);
    // The first healing came right after a scream, when the interval alone would have kept it
    // quiet. This one comes 1.5 s later, so silence here shows that healing is not taken for a
    // hurt. Health is still below 100, so both are real gains.
    hub->ChangeHealth.Try(HealthEventData(5, DamageType::Generic));
    EXPECT_EQ(Plays("scream"), 2);
}

TEST_F(PlayerVitalsTest, HealthFromOutsideIsClampedAndNonFiniteRefused) {
    int healthListeners = 0;
    hub->Health.AddChangeListener([&healthListeners] { ++healthListeners; });
    Begin();
    vitals->ChangeHealth(250); // a late join's copy of the owner's health
    EXPECT_EQ(hub->Health.Get(), 100.0f);
    vitals->ChangeHealth(40);
    EXPECT_EQ(hub->Health.Get(), 40.0f);
    // Read before the direct writes to the hub below, which are meant to notify listeners.
    EXPECT_EQ(healthListeners, 0);
    vitals->ChangeHealth(kNaN);
    hub->Health.Set(std::numeric_limits<float>::infinity()); // a network message or a save
    EXPECT_EQ(hub->Health.Get(), 40.0f);
    hub->Stamina.Set(-3);
    EXPECT_EQ(hub->Stamina.Get(), 0.0f);
    // The NaN and the infinity make two; the 250 and the -3 make the two below.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "non-finite health"), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "outside 0..100"), 2);
}

TEST_F(PlayerVitalsTest, WakingUpHealsOnlyWhenSleepRestoresHealth) {
    for (bool restores : {true, false}) {
        Engine::HeadlessLoop world;
        auto* player = Engine::GameObject::Create("Sleeper");
        auto* sleeperHub = player->AddComponent<PlayerEventHandler>();
        auto* sleeperVitals = player->AddComponent<PlayerVitals>();
        sleeperVitals->m_SleepRestoresHealth = restores;
        sleeperVitals->m_HealthRegeneration.m_Enabled = false;
        world.Step(1, kFrame);
        sleeperHub->Health.SetAndDontUpdate(30);
        sleeperHub->Sleep.ForceStart();
        // Ending the sleep is what heals, and it does so within this call, as no frame runs before
        // the check.
        sleeperHub->Sleep.ForceStop();
        EXPECT_EQ(sleeperHub->Health.Get(), restores ? 100.0f : 30.0f) << restores;
    }
}

} // namespace
} // namespace Emberwild::VitalsTest
