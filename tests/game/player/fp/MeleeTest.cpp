// Swings, hits, wear and gathering of the melee tools.
#include "game/world/MineableTree.h"
#include "tests/game/player/fp/FPFixture.h"

namespace Emberwild::FPTest {
namespace {

class MeleeTest : public FPFixture {
protected:
    void SetUp() override {
        // Emptying the hand is this listener's job: the used-up item leaves the hub through the
        // request made here. The counter tells the tests how often the event was sent.
        hub->DestroyEquippedItem.AddListener([this] {
            ++destroyed;
            hub->ChangeEquippedItem.Try(nullptr, true);
        });
        // The flag is reported when the swing starts, so a test can read the outcome before the
        // blow lands.
        axe->m_MeleeAttack.AddListener([this](bool hit) { swings.push_back(hit); });
        Begin();
    }
    int destroyed = 0;
    std::vector<bool> swings; // hit flag of each swing
};

TEST_F(MeleeTest, ASwingInReachHurtsAtTheHitEventAndWearsOnce) {
    Dummy* dummy = Target(0.8f)->AddComponent<Dummy>();
    const auto item = Item("Stone Axe", 50.0f);
    Ready(item);
    ASSERT_TRUE(hub->AttackOnce.Try());
    // Whether the swing hits is decided at the press, while the damage waits for the clip. At 0.1
    // s nothing has landed; at 0.3 s the blow is in. A strike 0.2 s in at speed 1.5 sits 0.3 s
    // into the clip.
    EXPECT_EQ(swings, std::vector<bool>{true});
    EXPECT_TRUE(dummy->hits.empty()) << "the blade lands at the clip's event";
    Seconds(0.1);
    EXPECT_TRUE(dummy->hits.empty());
    Seconds(0.2); // the hit clip at speed 1.5 strikes 0.2 s in
    ASSERT_EQ(dummy->hits.size(), 1u);
    EXPECT_FLOAT_EQ(dummy->hits[0].Delta, -15.0f);
    EXPECT_NEAR(dummy->hits[0].HitPoint.z, 0.8f, 0.02f) << "where the ray met the target";
    EXPECT_EQ(dummy->hits[0].Damager.Get(), hub);
    EXPECT_FLOAT_EQ(Durability(*item), 49.0f);
}

TEST_F(MeleeTest, ASwingOutOfReachMissesWithoutDamageOrWear) {
    // The target is 0.6 away and the reach 0.5, so the ray falls short of something that is
    // plainly in front.
    axe->m_MaxReach = 0.5f;
    Dummy* dummy = Target(0.6f)->AddComponent<Dummy>();
    const auto item = Item("Stone Axe", 50.0f);
    Ready(item);
    int misses = 0;
    axe->m_Miss.AddListener([&] { ++misses; });
    ASSERT_TRUE(hub->AttackOnce.Try());
    Seconds(0.5);
    EXPECT_EQ(swings, std::vector<bool>{false});
    EXPECT_EQ(misses, 1);
    EXPECT_TRUE(dummy->hits.empty());
    EXPECT_FLOAT_EQ(Durability(*item), 50.0f);
}

TEST_F(MeleeTest, HoldingTheAttackSwingsEveryCooldown) {
    Target(0.8f)->AddComponent<Dummy>();
    const auto item = Item("Stone Axe", 50.0f);
    Ready(item);
    for (int frame = 0; frame < 20; ++frame) { // 1 s
        hub->AttackContinuously.Try();
        Seconds(kFrame);
    }
    // The attack is tried each frame, but the cooldown of 0.85 s lets through two swings in a
    // second; a third would be due at 1.7 s.
    EXPECT_EQ(swings.size(), 2u) << "at 0 and 0.85 s";
    // The second swing starts at 0.85 s and strikes at about 1.05 s, after the loop has ended.
    // Without this wait only one of the two units of wear would be counted.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Durability(*item), 48.0f);
}

TEST_F(MeleeTest, TheHitThatUsesTheItemUpDestroysIt) {
    Target(0.8f)->AddComponent<Dummy>();
    struct Case {
        float durability;
        int destroyed;
    };
    // A hit costs one unit. From 1 it leaves zero and from 0.5 it would go below, and both destroy
    // the item once; from 2 one unit is left and the item stays.
    for (const Case c : {Case{1.0f, 1}, Case{0.5f, 1}, Case{2.0f, 0}}) {
        destroyed = 0;
        Ready(Item("Stone Axe", c.durability));
        ASSERT_TRUE(hub->AttackOnce.Try()) << c.durability;
        Seconds(0.5);
        EXPECT_EQ(destroyed, c.destroyed) << c.durability;
        // In the last case the axe survives, so the listener does not empty the hand and the test
        // does it.
        hub->ChangeEquippedItem.Try(nullptr, true);
        Seconds(0.1);
    }
    EXPECT_EQ(weapon->WeaponID, -1);
}

TEST_F(MeleeTest, AnItemWithoutDurabilityNeverWears) {
    Target(0.8f)->AddComponent<Dummy>();
    // Made without a durability value, the item must not be taken for one whose durability is
    // zero.
    Ready(Item("Stone Axe"));
    ASSERT_TRUE(hub->AttackOnce.Try());
    Seconds(0.5);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(MeleeTest, ToolHitsGatherFromWhatTheyCut) {
    Engine::GameObject* tree = Target(0.8f);
    MineableObject* mineable = tree->AddComponent<MineableTree>();
    mineable->m_ShowGatherMessage = false;
    Ready(Item("Stone Axe", 50.0f));
    const float before = mineable->Health();
    ASSERT_TRUE(hub->AttackOnce.Try());
    Seconds(0.5);
    EXPECT_LT(mineable->Health(), before);

    // The purposes are changed on the axe already in hand, so the same swing at the same tree
    // differs in nothing but what the tool is for.
    axe->m_ToolPurposes = {ToolPurpose::BreakRocks};
    const float after = mineable->Health();
    // Half a second has passed since the first press and this adds another half, which clears the
    // 0.85 s cooldown. Otherwise the next attack would be refused.
    Seconds(0.5);
    ASSERT_TRUE(hub->AttackOnce.Try());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(mineable->Health(), after) << "a pickaxe does not fell trees";
}

TEST_F(MeleeTest, TheSwingPlaysTheClipOfItsOutcomeAndMovesThePivot) {
    Target(0.8f)->AddComponent<Dummy>();
    Ready(Item("Stone Axe", 50.0f));
    const Engine::Transform* pivot = axe->transform().GetChild(0);
    // Taken before the swing, as the place the pivot's movement is measured from.
    const Engine::Vector3 rest = pivot->localPosition();
    Engine::Animator* animator = axe->GetComponent<Engine::Animator>();
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name(), "Idle");
    ASSERT_TRUE(hub->AttackOnce.Try());
    // At 0.15 s the blow has not landed yet, but the outcome is known from the press, so the hit
    // clip is already the one playing.
    Seconds(0.15);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name(), "Hit");
    EXPECT_GT((pivot->localPosition() - rest).Magnitude(), 0.01f);
    Seconds(0.5);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name(), "Idle");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "every clip event found its relay";
}

TEST(MeleeAnimator, WithoutAMeleeWeaponItSaysSoAndDoesNothing) {
    // Declared before the loop, so it is destroyed after it and still captures what is logged
    // while the loop shuts down.
    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    Engine::GameObject* object = Engine::GameObject::Create("Torch");
    // A plain first-person object with no melee weapon. The animator looks for the weapon once the
    // loop steps and logs the error instead of using a null pointer.
    object->AddComponent<FPObject>();
    object->AddComponent<FPMeleeAnimator>();
    loop.Step(1, 0.05);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "The animator is of type Melee, but no Melee script found on this game object!"));
}

} // namespace
} // namespace Emberwild::FPTest
