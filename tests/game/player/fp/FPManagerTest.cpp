// Equipping, holstering and the aim and attack gates of the first-person objects.
#include "tests/game/player/fp/FPFixture.h"

namespace Emberwild::FPTest {
namespace {

using FPManagerTest = FPFixture;

TEST_F(FPManagerTest, EveryObjectStartsHolsteredAndInactive) {
    Begin();
    // The count guards the loop below: an object added to the fixture would fail here until the
    // list names it as well.
    EXPECT_EQ(manager->Objects().size(), 3u);
    for (FPObject* object : std::initializer_list<FPObject*>{axe, torch, gun}) {
        EXPECT_FALSE(object->gameObject().activeSelf()) << object->ObjectName();
        EXPECT_FALSE(object->IsEnabled);
    }
}

// The request changes the hub's EquippedItem before it returns, while the object itself comes out
// in a later update. That is why the hub is checked straight after the request and the manager
// after one frame.
TEST_F(FPManagerTest, WithNothingOutTheItemIsDrawnOnTheNextFrame) {
    Begin();
    const auto item = Item("Stone Axe", 50.0f);
    ASSERT_TRUE(hub->ChangeEquippedItem.Try(item, false));
    EXPECT_EQ(hub->EquippedItem.Get(), item);
    Seconds(kFrame);
    EXPECT_EQ(manager->EquippedObject(), axe);
    EXPECT_TRUE(axe->gameObject().activeSelf());
    EXPECT_TRUE(axe->IsEnabled);
    EXPECT_EQ(axe->CorrespondingItem, item);
    EXPECT_EQ(weapon->WeaponID, 0);
}

// The hotbar's first selection comes before the manager is up, and one made
// while it is off goes to the hub alone: either way it is drawn once it runs.
TEST_F(FPManagerTest, WhatTheHubAlreadyHoldsIsDrawnOnceTheManagerRuns) {
    const auto axeItem = Item("Stone Axe", 50.0f);
    hub->EquippedItem.Set(axeItem);
    Begin();
    Seconds(kFrame);
    EXPECT_EQ(manager->EquippedObject(), axe);
    EXPECT_TRUE(axe->IsEnabled);
    // Switched off with the axe still out, the manager refuses the change even with the flag set
    // to true, so the next item has to be written to the hub directly.
    manager->SetEnabled(false);
    const auto torchItem = Item("Torch");
    EXPECT_FALSE(hub->ChangeEquippedItem.Try(torchItem, true));
    hub->EquippedItem.Set(torchItem);
    manager->SetEnabled(true);
    // The axe is still in hand when the manager comes back, so the wait has to cover its
    // half-second holster before the torch can be out.
    Seconds(0.6);
    EXPECT_EQ(manager->EquippedObject(), torch);
    EXPECT_EQ(torch->CorrespondingItem, torchItem);
    EXPECT_FALSE(axe->gameObject().activeSelf()) << "one object out at a time";
}

TEST_F(FPManagerTest, SwitchingHolstersTheOldObjectForHalfASecondThenDraws) {
    Begin();
    Ready(Item("Stone Axe", 50.0f));
    ASSERT_TRUE(hub->ChangeEquippedItem.Try(Item("Torch"), false));
    EXPECT_FALSE(axe->IsEnabled);
    // At 0.4 s the half-second holster is still running, so the manager goes on naming the axe
    // although its IsEnabled went false with the request. At 0.6 s the axe is put away and the
    // torch has been out for about 0.1 s.
    Seconds(0.4);
    EXPECT_TRUE(axe->gameObject().activeSelf()) << "still holstering";
    EXPECT_EQ(manager->EquippedObject(), axe);
    Seconds(0.2);
    EXPECT_FALSE(axe->gameObject().activeSelf());
    EXPECT_EQ(manager->EquippedObject(), torch);
    EXPECT_EQ(weapon->WeaponID, 6);
    EXPECT_FALSE(hub->Aim.TryStart()) << "within the draw time";
    // The torch has now been out for about 0.85 s, which is past its draw time.
    Seconds(0.75);
    EXPECT_TRUE(hub->Aim.TryStart()) << "a torch may be aimed";
}

TEST_F(FPManagerTest, AnItemWithoutAnObjectShowsNothingAndTellsOthersSo) {
    Begin();
    Ready(Item("Stone Axe", 50.0f));
    // Wood has no first-person object, so once the axe is holstered the manager holds null and
    // WeaponID is -1. Going from there to no item at all must leave the id at -1.
    ASSERT_TRUE(hub->ChangeEquippedItem.Try(Item("Wood"), false));
    Seconds(0.6);
    EXPECT_EQ(manager->EquippedObject(), nullptr);
    EXPECT_EQ(weapon->WeaponID, -1);
    ASSERT_TRUE(hub->ChangeEquippedItem.Try(nullptr, true));
    Seconds(kFrame);
    EXPECT_EQ(weapon->WeaponID, -1);
}

TEST_F(FPManagerTest, AttacksAndAimAreRefusedUntilEveryGateHolds) {
    Begin();
    // Ready is not used here because it returns with the weapon usable, and this test has to look
    // inside the draw time. The pistol is refused at 0.5 s; by 1.0 s the draw is over, so the
    // refusals in the loop come from the cases and not from the draw.
    hub->ChangeEquippedItem.Try(Item("Pistol", 200.0f), false);
    Seconds(0.5);
    EXPECT_FALSE(hub->AttackOnce.Try()) << "within the draw time";
    Seconds(0.5);
    struct Case {
        const char* why;
        void (*set)(PlayerEventHandler&, bool);
    };
    const Case cases[] = {
        {"running", [](PlayerEventHandler& h, bool on) { on ? h.Run.ForceStart() : h.Run.ForceStop(); }},
        {"on a ladder",
         [](PlayerEventHandler& h, bool on) {
             if (on)
                 h.NearLadders.emplace_back(&h.gameObject());
             else
                 h.NearLadders.clear();
         }},
    };
    // Each condition is switched on alone and off again before the next one, so a refusal can be
    // traced to its case. The accepted attack after the loop shows that nothing stayed blocked,
    // and the shot count of 1 that the refused tries fired nothing.
    for (const Case& c : cases) {
        c.set(*hub, true);
        EXPECT_FALSE(hub->AttackOnce.Try()) << c.why;
        EXPECT_FALSE(hub->Aim.TryStart()) << c.why;
        c.set(*hub, false);
    }
    EXPECT_TRUE(hub->AttackOnce.Try());
    EXPECT_EQ(gun->shots, 1);
}

TEST_F(FPManagerTest, ADisabledManagerRefusesEverything) {
    Begin();
    Ready(Item("Pistol", 200.0f));
    manager->SetEnabled(false); // as the death handler does
    EXPECT_FALSE(hub->AttackOnce.Try());
    EXPECT_FALSE(hub->AttackContinuously.Try());
    EXPECT_FALSE(hub->Aim.TryStart());
    EXPECT_FALSE(hub->ChangeEquippedItem.Try(Item("Torch"), false));
    EXPECT_EQ(gun->shots, 0);
}

TEST_F(FPManagerTest, OnlyAGunNarrowsTheWorldViewAndEveryAimSlows) {
    Begin();
    Ready(Item("Pistol", 200.0f));
    ASSERT_TRUE(hub->Aim.TryStart());
    EXPECT_FLOAT_EQ(hub->MovementSpeedFactor.Get(), 0.6f);
    EXPECT_TRUE(weapon->Aim);
    // The view starts at 75 and closes at 30 degrees a second, so half a second takes off 15 and
    // leaves 60. The other 15 need another half second; the longer wait that follows shows the
    // view stopping at 45 instead of running past it.
    Seconds(0.5);
    EXPECT_NEAR(camera->fieldOfView, 75.0f - 15.0f, 0.01f) << "30 degrees a second";
    Seconds(1.0);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    // The speed factor returns in the same call, but the view has 30 degrees to widen, which takes
    // 1 s; the wait of 1.1 s leaves a margin.
    hub->Aim.ForceStop();
    EXPECT_FLOAT_EQ(hub->MovementSpeedFactor.Get(), 1.0f);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75.0f);

    hub->ChangeEquippedItem.Try(Item("Torch"), false);
    // Long enough for the pistol's half-second holster and then the torch's draw time, without
    // which the aim would be refused.
    Seconds(1.5);
    ASSERT_TRUE(hub->Aim.TryStart());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75.0f);
    EXPECT_FLOAT_EQ(hub->MovementSpeedFactor.Get(), 0.6f);
}

TEST_F(FPManagerTest, ANonPositiveFOVSpeedSetsTheViewAtOnce) {
    // A speed of zero taken literally would never move the view. It has to cover the full 30
    // degrees in the first frame of the aim.
    manager->m_FOVSetSpeed = 0.0f;
    Begin();
    Ready(Item("Pistol", 200.0f));
    ASSERT_TRUE(hub->Aim.TryStart());
    Seconds(kFrame);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
}

TEST_F(FPManagerTest, GettingCloseEndsTheAimOfAWeaponThatMayNotBeUsedThere) {
    gun->m_UseWhileNearObjects = false;
    Begin();
    Ready(Item("Pistol", 200.0f));
    ASSERT_TRUE(hub->Aim.TryStart());
    // No frame runs between this change and the checks, so the aim is ended by the change itself
    // and not by a later update.
    hub->IsCloseToAnObject.Set(true);
    EXPECT_FALSE(hub->Aim.Active());
    EXPECT_FALSE(hub->Aim.TryStart());
    EXPECT_FALSE(hub->AttackOnce.Try());
}

TEST_F(FPManagerTest, WakingReplaysTheDraw) {
    Begin();
    Ready(Item("Torch"));
    int draws = 0;
    // The listener is added after Ready, so the first draw is not counted and the 1 below belongs
    // to waking alone.
    torch->Draw.AddListener([&] { ++draws; });
    hub->Sleep.ForceStart();
    hub->Sleep.ForceStop();
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(torch->IsEnabled);
}

TEST_F(FPManagerTest, TheTorchLightsOverHalfASecondFlickersAndDiesWhenPutAway) {
    Begin();
    hub->ChangeEquippedItem.Try(Item("Torch"), false);
    Seconds(kFrame * 2);
    ASSERT_TRUE(torch->IsInTransition());
    Seconds(0.6);
    EXPECT_FALSE(torch->IsInTransition());
    EXPECT_FLOAT_EQ(torch->m_Light->range, 10.0f);
    // Twenty frames are one second of flicker. The intensity varies from frame to frame, so the
    // test checks a band from 2 to 3 and not a single value.
    for (int i = 0; i < 20; ++i) {
        Seconds(kFrame);
        EXPECT_GE(torch->m_Light->intensity, 2.0f);
        EXPECT_LE(torch->m_Light->intensity, 3.0f);
    }
    // Read last, because the fade starts from whatever the flicker left.
    const float lit = torch->m_Light->intensity;
    hub->ChangeEquippedItem.Try(nullptr, false);
    Seconds(0.3);
    EXPECT_TRUE(torch->IsInTransition());
    // Two units in 0.5 s is 4 a second, so 0.3 s takes off 1.2: a torch at 2.5 would be near 1.3.
    // The range loses 10 in the same time, 20 a second, and is near 4. The tolerances are a little
    // over what one 0.05 s frame changes, 0.2 and 1.0.
    EXPECT_NEAR(torch->m_Light->intensity, lit - 0.3f * 4.0f, 0.25f) << "2 units per 0.5 s";
    EXPECT_NEAR(torch->m_Light->range, 10.0f - 0.3f * 20.0f, 1.1f);
    Seconds(0.3);
    EXPECT_FALSE(torch->gameObject().activeSelf());
}

} // namespace
} // namespace Emberwild::FPTest
