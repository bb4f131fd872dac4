/*
 * Runs the player's hunger, thirst, stamina and health through simulated seconds and checks how
 * much they change and when. Tests set values and start activities on the hub, let frames pass,
 * and read the result back from the hub, the list of health changes or the play log. Timing is the
 * core of it: damage and running push regeneration back, so the order of waits and actions decides
 * the expected number. Tests that compare set-ups build a new loop and player for each case, so
 * that no timer carries over.
 */
#include "tests/game/vitals/VitalsFixture.h"

namespace Emberwild::VitalsTest {
namespace {

using PlayerStatsTest = PlayerFixture;

TEST(PlayerStatsStarvation, EmptyStatisticHurtsOncePerDamagePeriodWithItsOwnType) {
    struct Case {
        DamageType type;
        // Pointers to members let one test body serve both statistics: the first is emptied, and
        // the second shows that the other one goes on falling at its normal rate.
        Value<float> PlayerEventHandler::*emptied;
        Value<float> PlayerEventHandler::*other;
    };
    for (const Case c : {Case{DamageType::Thirst, &PlayerEventHandler::Thirst, &PlayerEventHandler::Hunger},
                         Case{DamageType::Hunger, &PlayerEventHandler::Hunger, &PlayerEventHandler::Thirst}}) {
        Engine::HeadlessLoop loop;
        auto* player = Engine::GameObject::Create("Player");
        auto* hub = player->AddComponent<PlayerEventHandler>();
        player->AddComponent<PlayerVitals>();
        std::vector<float> hitTimes;
        hub->ChangeHealth.AddListener([&](const HealthEventData& d) {
            // Regeneration raises health through the same request and carries the type Generic, so
            // it has to be left out of the hits.
            if (d.DamageType == DamageType::Generic) return; // regeneration
            EXPECT_EQ(d.DamageType, c.type);
            EXPECT_FLOAT_EQ(d.Delta, -3.0f);
            hitTimes.push_back(Engine::Time::time());
        });
        (hub->*c.emptied).SetAndDontUpdate(0);
        // Quarter seconds are exact in binary, so the times can be compared without a tolerance.
        // After the hit at 3.25 the frame at 6.25 is exactly 3 s later, which is not enough, so
        // the next hit falls at 6.5.
        loop.StepSeconds(10.0, 0.25);
        // Only once more than 3 s have passed since the last hit (quarter-second frames).
        EXPECT_EQ(hitTimes, (std::vector<float>{3.25f, 6.5f, 9.75f}));
        EXPECT_EQ((hub->*c.emptied).Get(), 0.0f);
        EXPECT_NEAR((hub->*c.other).Get(), 90.0f, 1e-3f); // 1 point per second, far from empty
    }
}

TEST_F(PlayerStatsTest, HealthRegeneratesAfterThePauseThatDamageStarts) {
    Begin();
    hub->ChangeHealth.Try(HealthEventData(-20, DamageType::Generic)); // 82 after resistance
    Seconds(1.9);
    EXPECT_NEAR(hub->Health.Get(), 82.0f, 1e-3f);
    Seconds(1.1); // regeneration from 2 s after the hit: 21 frames of 0.5 points
    // The tolerance of 0.6 allows one frame of 0.5 points more or less.
    EXPECT_NEAR(hub->Health.Get(), 92.5f, 0.6f);
    Seconds(5.0);
    EXPECT_EQ(hub->Health.Get(), 100.0f);
}

TEST_F(PlayerStatsTest, RunningDrainsStaminaAndHoldsRegenerationBack) {
    Begin();
    ASSERT_TRUE(hub->Run.TryStart());
    Seconds(1.0);
    EXPECT_NEAR(hub->Stamina.Get(), 70.0f, 1e-3f);
    hub->Run.ForceStop();
    Seconds(1.9);
    EXPECT_NEAR(hub->Stamina.Get(), 70.0f, 1e-3f);
    // Regeneration begins two seconds after the run ends, so about one of these three seconds adds
    // points, at 10 a second.
    Seconds(1.1);
    EXPECT_NEAR(hub->Stamina.Get(), 80.0f, 0.6f);
}

TEST_F(PlayerStatsTest, RunStartTryerPushesRegenerationBackEvenWhenItRefuses) {
    struct Case {
        bool tryToRun;
        float staminaAfterOneSecond;
    };
    for (const Case c : {Case{false, 10.0f}, Case{true, 0.0f}}) {
        Engine::HeadlessLoop world;
        auto* player = Engine::GameObject::Create("Runner");
        auto* runnerHub = player->AddComponent<PlayerEventHandler>();
        player->AddComponent<PlayerVitals>();
        world.Step(1, kFrame);
        // With no stamina left the run is refused. The attempt still restarts the pause, which is
        // longer than the second that follows, so stamina stays at 0 instead of reaching 10.
        runnerHub->Stamina.Set(0);
        if (c.tryToRun) {
            EXPECT_FALSE(runnerHub->Run.TryStart());
        }
        world.StepSeconds(1.0, kFrame);
        EXPECT_NEAR(runnerHub->Stamina.Get(), c.staminaAfterOneSecond, 0.6f) << c.tryToRun;
    }
}

TEST_F(PlayerStatsTest, JumpTakesStaminaDownToZeroAtMost) {
    Begin();
    // A jump costs 15 points: 20 becomes 5, while 10 stops at 0 instead of -5.
    for (auto [before, after] : {std::pair{10.0f, 0.0f}, std::pair{20.0f, 5.0f}}) {
        hub->Stamina.Set(before);
        hub->Jump.ForceStart();
        EXPECT_EQ(hub->Stamina.Get(), after) << before;
        hub->Jump.ForceStop();
    }
}

TEST_F(PlayerStatsTest, HeavyBreathingWhileExhaustedOncePerDuration) {
    // With regeneration on, stamina would rise from zero and the player would not stay exhausted.
    vitals->m_StaminaRegeneration.m_Enabled = false;
    hub->Stamina.SetAndDontUpdate(0);
    loop.StepSeconds(25.0, 0.25); // bouts at 11.25 and 22.5
    EXPECT_EQ(Plays("breath"), 2);
    // Never the same clip twice in a row.
    std::vector<std::string> breaths;
    for (const Engine::AudioPlayRecord& r : audio.playLog())
        if (r.clip.rfind("breath", 0) == 0) breaths.push_back(r.clip);
    // Stops the test before the two elements are read if fewer were played.
    ASSERT_EQ(breaths.size(), 2u);
    EXPECT_NE(breaths[0], breaths[1]);
}

TEST_F(PlayerStatsTest, OnlyTheOwningCopySimulatesTheStatistics) {
    vitals->SetOwnedLocally(false);
    // In an owned copy these values would all move within ten seconds: the empty thirst would
    // hurt, health would regenerate and the run would use up stamina.
    hub->Thirst.SetAndDontUpdate(0);
    hub->Health.SetAndDontUpdate(50);
    hub->Run.ForceStart();
    Seconds(10.0);
    EXPECT_EQ(hub->Health.Get(), 50.0f);
    EXPECT_EQ(hub->Stamina.Get(), 100.0f);
    EXPECT_EQ(hub->Hunger.Get(), 100.0f);
    EXPECT_TRUE(changes.empty());
    // Damage that reaches the copy still goes through the rules.
    EXPECT_TRUE(hub->ChangeHealth.Try(HealthEventData(-10, DamageType::Generic)));
    EXPECT_NEAR(hub->Health.Get(), 41.0f, 1e-4f);
}

} // namespace
} // namespace Emberwild::VitalsTest
