// Arrows and spears in flight: the look-ahead along the arc, sticking or
// glancing, the launcher's own colliders, and how long they stay around.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/player/ProjectileTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EntityEventHandler.h"
#include "game/core/GameController.h"
#include "game/player/SurfaceDatabase.h"
#include "game/player/fp/ShaftedProjectile.h"
#include "game/vitals/IDamageable.h"

namespace Emberwild {
namespace {

using Engine::Vector3;

// Keeps a record of each hit and has no health to lose, so a test can count impacts as well as
// read their values.
class Target : public Engine::Component, public IDamageable {
public:
    void ReceiveDamage(HealthEventData data) override { hits.push_back(data); }
    std::vector<HealthEventData> hits;
};

class ProjectileTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02; // one physics step a frame

    ProjectileTest() {
        // The projectiles and their templates rely on this global and on the registered templates,
        // so both are set up before the first arrow is made.
        GameController::SurfaceDatabase = std::make_shared<SurfaceDatabase>();
        Content::RegisterProjectileTemplates();
        Engine::GameObject* shooter = Engine::GameObject::Create("Shooter");
        launcher = shooter->AddComponent<EntityEventHandler>();
        // Just ahead of the spawn point, as a player's body is ahead of the bow's string.
        shooter->AddComponent<Engine::CapsuleCollider>()->SetCenter({0.0f, 0.0f, 1.0f});
    }
    ~ProjectileTest() override { GameController::SurfaceDatabase = nullptr; }

    // A 4 x 4 x 0.2 wall across +Z with its near face `distance` ahead of the origin.
    Target* Wall(float distance, Vector3 size = {4.0f, 4.0f, 0.2f}) {
        Engine::GameObject* wall = Engine::GameObject::Create("Wall");
        // The box is placed by its centre, so half its depth is added: a wall at 8 with depth 0.2
        // has its centre at 8.1 and its near face at 8.
        wall->transform().SetPosition({0.0f, 0.0f, distance + size.z * 0.5f});
        wall->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return wall->AddComponent<Target>();
    }
    ShaftedProjectile* Arrow(Vector3 direction = Vector3::Forward(), float speed = 50.0f, bool gravity = true) {
        Engine::GameObject* object = Engine::Templates::Instantiate(Content::kArrowTemplate, {0.0f, 0.0f, 0.0f},
                                                                    Engine::Quaternion::LookRotation(direction));
        ShaftedProjectile* arrow = object->GetComponent<ShaftedProjectile>();
        // Speed and gravity are set between creating and launching, because Launch turns the speed
        // into the body's velocity.
        arrow->m_LaunchSpeed = speed;
        arrow->m_Rigidbody->SetUseGravity(gravity);
        arrow->Launch(launcher);
        return arrow;
    }
    void Seconds(double seconds) { loop.StepSeconds(seconds, kFrame); }

    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    // Uses the loop in its initialiser, so it has to stay declared after it.
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    EntityEventHandler* launcher = nullptr;
};

TEST_F(ProjectileTest, AFastArrowSticksInWhatItHitsAndHurtsIt) {
    Target* wall = Wall(8.0f);
    // One step before the launch puts the wall in the physics world, where the arrow's look-ahead
    // can find it.
    loop.Step();
    ShaftedProjectile* arrow = Arrow();
    Seconds(0.5);
    ASSERT_EQ(arrow->CurrentState(), ShaftedProjectile::State::Stuck);
    EXPECT_EQ(arrow->transform().parent(), &wall->transform());
    EXPECT_TRUE(arrow->m_Rigidbody->isKinematic());
    // As a trigger the stuck arrow can still be detected but no longer pushes against anything.
    EXPECT_TRUE(arrow->m_Collider->enabled() && arrow->m_Collider->isTrigger());
    EXPECT_NEAR(arrow->transform().position().z, 8.0f + arrow->m_PenetrationOffset, 0.05f) << "sunk in by the offset";
    ASSERT_EQ(wall->hits.size(), 1u) << "the look-ahead stops after the first impact";
    const HealthEventData& hit = wall->hits[0];
    EXPECT_EQ(hit.Damager.Get(), launcher);
    EXPECT_LT(hit.Delta, -90.0f) << "barely slowed, so nearly the full 100";
    EXPECT_NEAR(hit.HitPoint.z, 8.0f, 0.01f);
    // The wall does not move, so any change over the next second would come from the arrow's own
    // body or from another penetration step.
    const Vector3 stuckAt = arrow->transform().position();
    Seconds(1.0);
    EXPECT_NEAR(Vector3::Distance(arrow->transform().position(), stuckAt), 0.0f, 1e-4f) << "it stays put";
}

TEST_F(ProjectileTest, BelowThePenetrationSpeedItGlancesOff) {
    struct Case {
        float speed;
        ShaftedProjectile::State state;
    };
    // The limit is 20 and belongs to sticking: at 19 the arrow glances off and does no damage, at
    // exactly 20 it sticks and hurts once.
    for (const Case c :
         {Case{19.0f, ShaftedProjectile::State::Glanced}, Case{20.0f, ShaftedProjectile::State::Stuck}}) {
        SCOPED_TRACE(c.speed);
        Target* wall = Wall(3.0f);
        loop.Step();
        // Gravity is off because falling would add to the speed on the way, and the arrow must
        // arrive at exactly the speed of its case.
        ShaftedProjectile* arrow = Arrow(Vector3::Forward(), c.speed, false);
        Seconds(0.5);
        EXPECT_EQ(arrow->CurrentState(), c.state);
        EXPECT_EQ(arrow->m_Rigidbody->isKinematic(), c.state == ShaftedProjectile::State::Stuck);
        EXPECT_EQ(wall->hits.size(), c.state == ShaftedProjectile::State::Stuck ? 1u : 0u);
        Engine::Object::Destroy(&wall->gameObject());
        Engine::Object::Destroy(&arrow->gameObject());
        // Destruction takes effect with the step. Without it the old wall and arrow could still be
        // in the way when the next case builds its own at the same place.
        loop.Step();
    }
}

// A lobbed arrow must turn with its arc: a ray along the launch direction
// would pass over a target on the ground it is falling onto.
TEST_F(ProjectileTest, ALobbedArrowFollowsItsArcIntoTheGround) {
    Engine::GameObject* ground = Engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0.0f, -2.0f, 0.0f});
    // The top of the ground is at -2 + 0.25 = -1.75, below the launch point, and it reaches 200
    // ahead, so the arrow cannot fly past its end.
    ground->AddComponent<Engine::BoxCollider>()->SetSize({400.0f, 0.5f, 400.0f});
    loop.Step();
    // At 45 degrees a speed of 30 gives about 21.2 both up and forward. Under a gravity of 9.81
    // and without drag that is some 4.4 s of flight and 93 m of distance, so the 5 s in total are
    // enough and the 60 m check leaves room.
    ShaftedProjectile* arrow = Arrow(Vector3{0.0f, 1.0f, 1.0f}.Normalized(), 30.0f);
    Seconds(1.0);
    EXPECT_GT(arrow->transform().position().y, 5.0f) << "still flying up its arc, collider off";
    EXPECT_GT(arrow->transform().forward().y, 0.0f);
    Seconds(4.0);
    ASSERT_EQ(arrow->CurrentState(), ShaftedProjectile::State::Stuck);
    EXPECT_EQ(arrow->transform().parent(), &ground->transform());
    EXPECT_GT(arrow->transform().position().z, 60.0f) << "it came down far out, where the arc lands";
    EXPECT_LT(arrow->transform().forward().y, -0.5f) << "point first";
}

TEST_F(ProjectileTest, TheLaunchersOwnCollidersAndAThinWallAtSpeed) {
    // The shooter's capsule is around the spawn; a 5 cm board is passed in
    // less than a step at 150 m/s unless the look-ahead reaches that far.
    Target* board = Wall(7.0f, {4.0f, 4.0f, 0.05f});
    loop.Step();
    ShaftedProjectile* arrow = Arrow(Vector3::Forward(), 150.0f, false);
    // At 150 m/s a 0.02 s step covers 3 m, so the arrow is at 0, 3, 6 and then 9. A look-ahead of
    // 0.5 from 6 ends at 6.5, short of the board at 7, and the next step is already behind it. The
    // ray must therefore be at least as long as the step.
    arrow->m_MaxDistance = 0.5f;
    Seconds(0.2);
    EXPECT_EQ(arrow->CurrentState(), ShaftedProjectile::State::Stuck);
    EXPECT_EQ(arrow->transform().parent(), &board->transform()) << "not the shooter's capsule";
}

TEST_F(ProjectileTest, ProjectilesGoAwayInTimeAndAtMostAHundredStay) {
    Wall(3.0f);
    loop.Step();
    // A Ref turns false once its object is destroyed, which is how the test sees an arrow go
    // without touching a dead pointer.
    const Engine::Ref<ShaftedProjectile> stuck = Arrow();
    // Launched away from the wall, so it has nothing to hit.
    const Engine::Ref<ShaftedProjectile> lost = Arrow(Vector3::Back());
    Seconds(9.0);
    EXPECT_TRUE(stuck && lost);
    Seconds(1.5);
    EXPECT_FALSE(lost) << "10 s for one that hit nothing";
    EXPECT_TRUE(stuck);
    // This brings the total to 60.5 s. The arrow stuck within the first tenth of a second, so its
    // 60 s are over.
    Seconds(50.0);
    EXPECT_FALSE(stuck) << "60 s in the wall";

    std::vector<Engine::Ref<ShaftedProjectile>> volley;
    // One more than the limit, launched with no frame in between, so age cannot be what removes
    // the first. The two arrows from above are gone by now and take up no place.
    for (int i = 0; i < ShaftedProjectile::kMaxAlive + 1; ++i) volley.emplace_back(Arrow(Vector3::Back()));
    loop.Step();
    EXPECT_FALSE(volley.front()) << "the oldest made room";
    EXPECT_TRUE(volley[1] && volley.back());
}

TEST_F(ProjectileTest, ASecondLaunchIsRefused) {
    loop.Step();
    ShaftedProjectile* arrow = Arrow(Vector3::Back());
    const Vector3 velocity = arrow->m_Rigidbody->velocity();
    // The arrow is turned upwards first, so that a second launch, if it went through, would show
    // as a changed velocity. The null launcher does the same for EntityThatLaunched.
    arrow->transform().SetRotation(Engine::Quaternion::LookRotation(Vector3::Up()));
    arrow->Launch(nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Already launched this projectile!"));
    EXPECT_EQ(arrow->EntityThatLaunched(), launcher);
    EXPECT_NEAR(Vector3::Distance(arrow->m_Rigidbody->velocity(), velocity), 0.0f, 1e-4f);
}

} // namespace
} // namespace Emberwild
