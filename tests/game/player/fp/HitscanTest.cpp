// Guns: fire rates, the distance fall-off, wear and the gunshot creatures hear.
#include "content/player/ProjectileTemplates.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/view/ParticleSystem.h"
#include "game/core/AudioUtils.h"
#include "game/player/fp/FPHitscan.h"
#include "tests/game/player/fp/FPFixture.h"

namespace Emberwild::FPTest {
namespace {

TEST(RayImpact, DamageAndPushFallOffAlongTheCurve) {
    const RayImpact impact;
    struct Case {
        float distance, maxDistance, damage;
    };
    // With a range of 150 the damage is 15 at the muzzle, half of that at 120 (0.8 of the range)
    // and zero from 150 on. A negative distance counts as zero, a negative range as its magnitude,
    // and a range of zero gives no damage instead of a division by zero.
    for (const Case c : {Case{0, 150, 15}, Case{120, 150, 7.5f}, Case{150, 150, 0}, Case{300, 150, 0},
                         Case{-5, 150, 15}, Case{120, -150, 7.5f}, Case{10, 0, 0}}) {
        EXPECT_NEAR(impact.GetDamageAtDistance(c.distance, c.maxDistance), c.damage, 1e-4f)
            << c.distance << " of " << c.maxDistance;
        // The default impulse peaks at the same 15 as the damage, so one expected value serves
        // both.
        EXPECT_NEAR(impact.GetImpulseAtDistance(c.distance, c.maxDistance), c.damage, 1e-4f);
    }
}

class HitscanTest : public FPFixture {
protected:
    // Member initialisers run before this body, so the AudioUtils already exists here although it
    // is declared last.
    HitscanTest() { GameController::Audio = audio; }
    // The pointer is global and outlives the test, so it is cleared before another test can read
    // it.
    ~HitscanTest() override { GameController::Audio = nullptr; }
    // Has to be called before Begin, as the tests do, so that the rifle is there when the manager
    // starts. With both spreads at zero the ray goes straight ahead and hits can be predicted. The
    // local variable hides the field of the same name, so the caller stores the result.
    FPHitscan* AddGun(FireMode mode) {
        FPHitscan* rifle = AddObject<FPHitscan>(manager->gameObject(), "Rifle", 9);
        rifle->m_FireMode = mode;
        rifle->m_NormalSpread = rifle->m_AimSpread = 0.0f;
        rifle->m_Attack.AddListener([this] { ++shots; });
        return rifle;
    }
    int HoldFor(double seconds, double frame) {
        const int before = shots;
        // Adding 0.02 fifty times may end a hair below 1.0; the small margin keeps that from
        // running a 51st frame.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            // The attack is tried before the step, so the first shot falls at time 0. Trying again
            // each frame is what holding the button amounts to.
            hub->AttackContinuously.Try();
            loop.Step(1, frame);
        }
        return shots - before;
    }
    FPHitscan* rifle = nullptr;
    int shots = 0; // attacks of the rifle
    AudioUtils* audio = Engine::GameObject::Create("Audio")->AddComponent<AudioUtils>();
};

TEST_F(HitscanTest, FullAutomaticFiresOnScheduleWhileHeld) {
    rifle = AddGun(FireMode::FullAuto);
    Begin();
    Ready(Item("Rifle", 500.0f));
    EXPECT_NEAR(rifle->MinTimeBetweenShots(), 0.13333f, 1e-4f);
    // 1 s at 50 fps: 0, 0.133, ... 0.933 is 8 shots, where counting from each
    // shot's frame would give 7.
    EXPECT_EQ(HoldFor(1.0, 0.02), 8);
}

TEST_F(HitscanTest, SemiAutomaticFiresOncePerPressAtMostEveryFireDuration) {
    rifle = AddGun(FireMode::SemiAuto);
    Begin();
    Ready(Item("Rifle", 500.0f));
    EXPECT_EQ(HoldFor(1.0, 0.02), 0) << "holding fires nothing";
    // The first press fires and the second, at the same instant, is too soon. A quarter of a
    // second later the fire duration has passed.
    EXPECT_TRUE(hub->AttackOnce.Try());
    EXPECT_FALSE(hub->AttackOnce.Try());
    Seconds(0.25);
    EXPECT_TRUE(hub->AttackOnce.Try());
}

TEST_F(HitscanTest, AShotHurtsByDistanceWearsAndIsHeard) {
    rifle = AddGun(FireMode::SemiAuto);
    // At 120 of the default range of 150 the curve gives half, so the 15 points of damage and of
    // push both become 7.5. Delta is negative because it is a loss of health.
    Dummy* dummy = Target(120.0f)->AddComponent<Dummy>();
    Begin();
    // One unit of durability, so this single shot uses the item up and the destroy event has to be
    // sent once.
    const auto item = Item("Rifle", 1.0f);
    int destroyed = 0;
    hub->DestroyEquippedItem.AddListener([&] { ++destroyed; });
    Ready(item);
    ASSERT_TRUE(hub->AttackOnce.Try());
    // No frame has run since the attack: the ray, the damage, the wear and the gunshot record are
    // all done inside the Try call.
    ASSERT_EQ(dummy->hits.size(), 1u);
    EXPECT_NEAR(dummy->hits[0].Delta, -7.5f, 0.01f);
    EXPECT_NEAR(dummy->hits[0].HitImpulse, 7.5f, 0.01f);
    EXPECT_EQ(dummy->hits[0].Damager.Get(), hub);
    EXPECT_EQ(destroyed, 1) << "the last unit of durability is spent";
    ASSERT_TRUE(audio->LastGunshot.Get());
    EXPECT_EQ(audio->LastGunshot.Get()->EntityThatShot.Get(), hub);
}

TEST_F(HitscanTest, ABurstFiresItsShotsApartThenWaits) {
    rifle = AddGun(FireMode::Burst);
    Begin();
    Ready(Item("Rifle", 500.0f));
    ASSERT_TRUE(hub->AttackOnce.Try());
    EXPECT_EQ(shots, 1);
    // The first shot leaves with the press and the other two follow within 0.25 s. A new press is
    // still refused then; after 0.45 s more, 0.7 s have passed since the burst began, which is
    // over 0.65.
    Seconds(0.25);
    EXPECT_EQ(shots, 3);
    EXPECT_FALSE(hub->AttackOnce.Try()) << "until 0.65 s after the burst began";
    Seconds(0.45);
    EXPECT_TRUE(hub->AttackOnce.Try());
}

TEST_F(HitscanTest, AShotFlashesAtTheMuzzleAndLeavesAStreakThatGoesAtOnce) {
    // The template is looked up by name when the gun fires, so it must be registered before the
    // shot.
    Content::RegisterProjectileTemplates();
    rifle = AddGun(FireMode::SemiAuto);
    Engine::GameObject* muzzle = Engine::GameObject::Create("Muzzle", &rifle->transform());
    rifle->m_MuzzleFlash = muzzle->AddComponent<Engine::ParticleSystem>();
    // A system still playing from its creation would let the check after the shot pass without a
    // flash.
    rifle->m_MuzzleFlash->Stop(true,
                               Engine::ParticleSystem::StopBehavior::StopEmittingAndClear); // it began on creation
    rifle->m_Tracer = Content::kTracerTemplate;
    rifle->m_TracerOffset = {0.0f, 0.0f, 0.3f};
    Begin();
    Ready(Item("Rifle", 500.0f));
    ASSERT_FALSE(rifle->m_MuzzleFlash->isPlaying());
    ASSERT_TRUE(hub->AttackOnce.Try());
    EXPECT_TRUE(rifle->m_MuzzleFlash->isPlaying());
    const Engine::GameObject* tracer = Engine::GameObject::Find("Tracer");
    ASSERT_NE(tracer, nullptr) << "one streak, though the ray hit nothing";
    // The streak starts 0.3 from the gun, which is the length of the offset set above.
    EXPECT_NEAR(Engine::Vector3::Distance(tracer->transform().position(), rifle->transform().position()), 0.3f, 1e-3f);
    EXPECT_GT(tracer->transform().forward().z, 0.99f) << "along the ray";
    Seconds(0.1);
    EXPECT_EQ(Engine::GameObject::Find("Tracer"), nullptr);
}

TEST_F(HitscanTest, AtMostFiftyBulletHolesStay) {
    // The surface database is global and is reset on the last line. The checks in between are
    // EXPECTs, which carry on after a failure; an ASSERT would return early and leave the database
    // set for later tests.
    GameController::SurfaceDatabase = Content::ShippedSurfaceDatabase();
    rifle = AddGun(FireMode::FullAuto);
    Engine::GameObject* wall = Target(5.0f);
    Begin();
    Ready(Item("Rifle", 500.0f));
    HoldFor(10.0, 0.02); // 75 shots
    int holes = 0;
    // Holes are attached to what they hit, so they are counted among the wall's children.
    for (const Engine::Transform* child : wall->transform().children())
        if (child->gameObject().name() == "Bullet Decal") ++holes;
    // The cap means something only if more shots than that were fired, so this makes sure well
    // over 50 were.
    EXPECT_GE(shots, 70);
    EXPECT_EQ(holes, FPHitscan::kMaxDecals);
    GameController::SurfaceDatabase = nullptr;
}

} // namespace
} // namespace Emberwild::FPTest
