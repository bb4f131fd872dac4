#include "engine/physics/BoxCollider.h"
#include "tests/game/player/MovementFixture.h"

using namespace Engine;

namespace Emberwild::PlayerTest {
namespace {

class Ladders : public MovementFixture {
protected:
    // A ladder on the south face of a wall, its forward axis into the wall (+Z).
    GameObject* Ladder(const char* name, Vector3 foot) {
        GameObject* ladder = GameObject::Create(name);
        ladder->SetTag("Ladder");
        ladder->transform().SetPosition(foot);
        BoxCollider* trigger = ladder->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize({1.2f, 6.0f, 1.0f});
        trigger->SetCenter({0.0f, 3.0f, -0.45f});
        return ladder;
    }
    Collider& TriggerOf(GameObject* ladder) { return *ladder->GetComponent<Collider>(); }
};

// Leaving a trigger removes that very ladder, whatever the order of entering;
// a leave without an enter and a destroyed ladder change nothing for the others.
TEST_F(Ladders, LeavingRemovesTheLadderLeftAndDestroyedLaddersArePurged) {
    GameObject* a = Ladder("A", {20, 0, 20});
    GameObject* b = Ladder("B", {30, 0, 20});
    GameObject* c = Ladder("C", {40, 0, 20});
    Frames(1);
    movement->OnTriggerEnter(TriggerOf(a));
    movement->OnTriggerEnter(TriggerOf(b));
    movement->OnTriggerExit(TriggerOf(c));
    ASSERT_EQ(hub->NearLadders.size(), 2u);
    movement->OnTriggerExit(TriggerOf(a));
    ASSERT_EQ(hub->NearLadders.size(), 1u);
    EXPECT_EQ(hub->NearLadders.front().Get(), b);
    Object::Destroy(b);
    Frames(2);
    EXPECT_TRUE(hub->NearLadders.empty()) << "a ladder removed while climbed must not strand the player";
    EXPECT_FALSE(hub->Walk.Active());
}

TEST_F(Ladders, ClimbingUpThroughTheTriggerAndJumpingOffPushesAway) {
    Block({0.0f, 3.0f, 3.0f}, {4.0f, 6.0f, 1.0f});
    Ladder("Ladder", {0.0f, 0.0f, 2.5f});
    hub->transform().SetPosition({0.0f, 0.02f, 1.2f});
    Settle();
    hub->LookDirection.Set({0, 0, 1});
    hub->MovementInput.Set({0, 1});
    Seconds(1.0);
    ASSERT_FALSE(hub->NearLadders.empty()) << "walking into the ladder's trigger";
    const float low = position().y;
    Seconds(1.5);
    EXPECT_GT(position().y, low + 1.0f) << "forward input climbs";
    EXPECT_FALSE(hub->Walk.Active());
    hub->MovementInput.Set({0, 0});
    Frames(1);
    EXPECT_EQ(movement->currentVelocity(), Vector3::Zero()) << "no input, no gravity on a ladder";
    ASSERT_TRUE(hub->Jump.TryStart());
    EXPECT_NEAR(movement->currentVelocity().z, -5.0f, 1e-3f) << "away from the wall at the ladder jump speed";
    EXPECT_EQ(movement->jumpedFrom(), JumpedFrom::Ladder);
}

// Climbing down to the ground and then backing away leaves the ladder
// walking instead of climbing on.
TEST_F(Ladders, BackingAwayAtTheFootStepsOffInsteadOfClimbing) {
    Block({0.0f, 3.0f, 3.0f}, {4.0f, 6.0f, 1.0f});
    Ladder("Ladder", {0.0f, 0.0f, 2.5f});
    hub->transform().SetPosition({0.0f, 0.02f, 2.0f});
    hub->LookDirection.Set({0, 0, 1});
    hub->MovementInput.Set({0, 1});
    Seconds(1.0);
    ASSERT_GT(position().y, 0.5f);
    hub->LookDirection.Set(Vector3{0.0f, -0.6f, 0.8f});
    Seconds(2.0);
    ASSERT_TRUE(hub->IsGrounded.Get()) << "climbed down to the ground";
    hub->MovementInput.Set({0, -1});
    Frames(1);
    EXPECT_NEAR(movement->currentVelocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(movement->currentVelocity().z, -3.0f, 1e-3f);
    EXPECT_FALSE(hub->Crouch.TryStart()) << "no crouching on a ladder";
}

} // namespace
} // namespace Emberwild::PlayerTest
