/*
 * Checks sleeping in a bag: who may start it, how the clock runs on to eight in the morning, and
 * which bags count as respawn points. Tests create a clock and a bag, start the sleep through the
 * bag's OnInteract or directly through the hub's StartSleeping, and step frames until the hub's
 * Sleep activity ends. Then they compare the clock's hour, the player and the list in
 * GameController.
 */
#include <vector>

#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/player/PlayerSleepHandler.h"
#include "game/player/SleepingBag.h"
#include "game/world/RaycastManager.h"
#include "tests/game/world/DayNightFixture.h"

namespace Emberwild::Testing {
namespace {

class Sleeping : public DayNightTest {
protected:
    void SetUp() override {
        DayNightTest::SetUp();
        Engine::GameObject* player = Engine::GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        ray = player->AddComponent<RaycastManager>();
        sleep = player->AddComponent<PlayerSleepHandler>();
        // The ray stands for whatever has to be off during sleep; tests check that it goes off and
        // comes back.
        sleep->m_BehavioursToDisable = {ray};
        player->transform().SetPosition({3, 0, 4});
        notices = Engine::GameObject::Create("Notices")->AddComponent<MessageDisplayer>();
        // The list is static and outlives a test's world, so it is emptied both before and after
        // each test.
        GameController::SleepingBag.clear();
    }
    void TearDown() override {
        GameController::SleepingBag.clear();
        DayNightTest::TearDown();
    }
    SleepingBag* Bag(Engine::Vector3 at) {
        Engine::GameObject* object = Engine::GameObject::Create("Sleeping Bag");
        object->transform().SetPosition(at);
        SleepingBag* bag = object->AddComponent<SleepingBag>();
        // This call enters the bag in the list of respawn points; a bag that is merely created
        // stays out of it.
        bag->OnNetworkInstantiate({.path = "Placement/Sleeping Bag"});
        return bag;
    }
    // Frames until awake (or a limit); returns the seconds slept.
    float SleepThrough(double dt = 1.0 / 60.0, float limit = 30.0f) {
        float slept = 0.0f;
        // The limit ends the loop if the player never wakes, and the caller's checks then fail
        // instead of the test hanging.
        while (hub->Sleep.Active() && slept < limit) {
            Frame(1, dt);
            slept += static_cast<float>(dt);
        }
        return slept;
    }
    PlayerEventHandler* hub = nullptr;
    RaycastManager* ray = nullptr;
    PlayerSleepHandler* sleep = nullptr;
    MessageDisplayer* notices = nullptr;
};

TEST_F(Sleeping, TheHoursToSleepCountFromTheEveningToEight) {
    // From the evening on, the count runs past midnight: 22 gives 24 - 22 + 8 = 10. Earlier hours
    // are just 8 minus the hour, so 2 gives 6 and 9 gives -1.
    const struct { float hour, hours; } cases[] = {{22, 10}, {2, 6}, {18, 14}, {18.5f, 13.5f}, {9, -1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(sleep->HoursToSleep(c.hour), c.hours) << c.hour;
}

TEST_F(Sleeping, ANightInTheBagEndsAtEightInTheSamePlaceWithTheBagAsRespawn) {
    MakeClock(22.0f);
    SleepingBag* bag = Bag({10, 0, 10});
    Frame();
    bag->OnInteract(*hub);
    ASSERT_TRUE(hub->Sleep.Active());
    Frame();
    EXPECT_FALSE(ray->enabled()) << "asleep, the ray is off";
    Engine::Ref<SleepingBag> same(bag);
    EXPECT_FALSE(hub->StartSleeping.Try(same)) << "a second sleep is refused";
    SleepThrough();
    EXPECT_FALSE(hub->Sleep.Active());
    EXPECT_TRUE(ray->enabled());
    // A day lasts 900 s here, so the two seconds add 2 * 24 / 900, about 0.05 hours.
    EXPECT_NEAR(Hour(), 8.0f + 2.0f * 24.0f / 900.0f, 0.01f) << "08:00 and the two seconds' pause at the day's pace";
    EXPECT_EQ(hub->transform().position(), (Engine::Vector3{3, 0, 4}));
    // The respawn point lies 0.3 above the bag, while the player has not moved from its own place.
    EXPECT_EQ(hub->LastSleepPosition.Get(), (Engine::Vector3{10, 0.3f, 10}));
}

// Frames as long as a third of a second must not carry the clock past the morning.
TEST_F(Sleeping, LongFramesStillWakeOnTheSameMorning) {
    for (const float start : {18.5f, 22.0f}) {
        MakeClock(start);
        SleepingBag* bag = Bag({0, 0, 0});
        Frame();
        bag->OnInteract(*hub);
        // At 0.33 days a second, a frame of a third of a second covers about 2.6 hours, far more
        // than the tolerance below.
        SleepThrough(1.0 / 3.0);
        EXPECT_NEAR(Hour(), 8.0f, 0.1f) << start;
        // The clock and the bag go before the next round makes its own; the frame afterwards
        // carries out the destruction.
        Engine::Object::Destroy(&clock->gameObject());
        Engine::Object::Destroy(&bag->gameObject());
        Frame();
    }
}

TEST_F(Sleeping, ADayTimeSleepKeepsItsSpeedToTheNextMorning) {
    MakeClock(9.0f, true);
    Engine::Ref<SleepingBag> bag(Bag({0, 0, 0}));
    // StartSleeping is called directly, which passes by the bag's own check for night.
    ASSERT_TRUE(hub->StartSleeping.Try(bag)) << "the handler itself has no night rule";
    const float slept = SleepThrough();
    EXPECT_NEAR(Hour(), 8.0f, 0.05f);
    // From 9:00 to 8:00 is 23 hours. At 0.33 * 24 = 7.92 hours a second that takes about 2.9 s,
    // and 4.9 s with the pause.
    EXPECT_NEAR(slept, 23.0f / (0.33f * 24.0f) + 2.0f, 0.1f) << "23 hours at 0.33 days a second, then the pause";
}

TEST_F(Sleeping, ByDayTheBagOnlySaysSoAndWithoutAClockSleepIsRefused) {
    SleepingBag* bag = Bag({0, 0, 0});
    Frame();
    Engine::Ref<SleepingBag> ref(bag);
    // No clock has been made yet, so the handler has no hour to count from.
    EXPECT_FALSE(hub->StartSleeping.Try(ref));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[PlayerSleepHandler] - There is no clock to sleep through; sleeping refused"));
    MakeClock(12.0f);
    EXPECT_EQ(bag->InteractionPrompt(), "You can only sleep at night time!");
    bag->OnInteract(*hub);
    EXPECT_FALSE(hub->Sleep.Active());
    // There is one entry although the prompt was read as well: only the interaction posts a
    // notice.
    EXPECT_EQ(notices->History(), (std::vector<std::string>{"You can only sleep at night time!"}));
    // 0.9 of a day is 21:36, which counts as night.
    clock->SetNormalizedTime(0.9f);
    Frame();
    EXPECT_EQ(bag->InteractionPrompt(), "Sleep...");
}

TEST_F(Sleeping, TwoBagsAreTwoRespawnPointsAndADestroyedOneGoes) {
    SleepingBag* first = Bag({1, 0, 0});
    Bag({2, 0, 0});
    ASSERT_EQ(GameController::SleepingBag.size(), 2u);
    Engine::Object::Destroy(&first->gameObject());
    // The destroyed bag leaves the list once a frame has run.
    Frame();
    ASSERT_EQ(GameController::SleepingBag.size(), 1u);
    EXPECT_EQ(GameController::SleepingBag[0]->position(), (Engine::Vector3{2, 0, 0}));
}

TEST_F(Sleeping, APreviewThatNeverWentThroughTheNetworkIsNoRespawnPoint) {
    // Bag() is avoided here because it would make the network call that registers the bag.
    Engine::GameObject::Create("Preview")->AddComponent<SleepingBag>();
    Frame();
    EXPECT_TRUE(GameController::SleepingBag.empty());
}

} // namespace
} // namespace Emberwild::Testing
