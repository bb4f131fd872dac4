// The brain's frame step, senses and melee on a small floor.
#include "game/ai/actions/Attack.h"
#include "game/ai/actions/Chase.h"
#include "game/ai/actions/FindFood.h"
#include "game/ai/actions/Flee.h"
#include "game/ai/actions/Patrol.h"
#include "game/ai/goals/AvoidPlayer.h"
#include "game/ai/goals/KillPlayer.h"
#include "game/ai/goals/SatisfyHunger.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "tests/game/ai/brain/CreatureFixture.h"

namespace Emberwild::AITest {
namespace {

using namespace Emberwild::AI;
using Engine::Vector3;

// Sets up the smallest creature that hunts: one goal, and the two actions that lead to it. It adds
// no fallback, so without a target such a creature has nothing to do. Tests hand it to Creature
// directly or call it from their own setup.
void Hunter(AIBrain& brain, AISettings&) {
    auto kill = std::make_unique<Goals::KillPlayer>();
    kill->m_PriorityRange = {1, 10};
    brain.m_AvailableGoals.push_back(std::move(kill));
    brain.m_AvailableActions.push_back(std::make_unique<Actions::Chase>());
    brain.m_AvailableActions.push_back(std::make_unique<Actions::Attack>());
}

using CreatureBrain = CreatureFixture;

TEST_F(CreatureBrain, ASeenPlayerIsChasedThenAttackedEveryIntervalAndThePlanningFrameStartsNothing) {
    AIBrain& brain = Creature({0, 0, 0}, Hunter);
    Frames(1); // the first frame searches (the settings run first) and plans
    ASSERT_TRUE(brain.Settings()->Detection().HasTarget());
    ASSERT_EQ(brain.Queue().size(), 2u) << "chase, then attack";
    EXPECT_FALSE(brain.Queue().front()->IsActive()) << "the frame that plans starts nothing";
    Frames(1);
    EXPECT_TRUE(brain.Queue().front()->IsActive());
    Seconds(3.0);
    // The cast gives null both for another action and for none at all, so this also proves that
    // the chase ended and the queue moved on.
    ASSERT_NE(dynamic_cast<Actions::Attack*>(brain.CurrentAction()), nullptr);
    const Vector3 at = brain.transform().position();
    // Measured on the ground from the player at z = 8. The limit of 1.3 m lies well inside the 2 m
    // within which a hit lands.
    EXPECT_LT(std::hypot(at.x, at.z - 8.0f), 1.3f) << "it stopped next to the player";
    EXPECT_EQ(brain.Settings()->Movement().MovementState(), AIMovementState::Idle);
}

TEST_F(CreatureBrain, APlayerBehindAWallIsNotSeenButOnceSeenStaysATargetWithinTheRadius) {
    PlacePlayer({14, 0, 0}); // the wall at x = 10 stands between
    // Senses only: with nothing to do it stays where it is.
    AIBrain& brain = Creature({4, 0, 0}, [](AIBrain&, AISettings& s) { s.m_Detection.m_ViewAngle = 360; });
    Seconds(0.5);
    EXPECT_FALSE(brain.Settings()->Detection().HasTarget());
    // On the creature's own side of the wall, 10 m away with nothing between them, so the regular
    // search can pick the player up.
    PlacePlayer({4, 0, 10});
    Seconds(0.3);
    ASSERT_TRUE(brain.Settings()->Detection().HasVisibleTarget());
    PlacePlayer({14, 0, 0}); // behind the wall again, 10 m off
    Frames(1);               // the collider follows in the physics step
    // Searching by hand gives an answer for this very position without waiting for the next
    // regular search.
    brain.Settings()->Detection().Search();
    // Sight and target are separate states: the wall ends the first, while the second lasts as
    // long as the player stays within the radius.
    EXPECT_FALSE(brain.Settings()->Detection().HasVisibleTarget());
    EXPECT_TRUE(brain.Settings()->Detection().HasTarget());
    PlacePlayer({4, 0, -19.5f});
    Frames(1); // the collider follows in the physics step
    brain.Settings()->Detection().Search();
    EXPECT_TRUE(brain.Settings()->Detection().HasTarget()) << "still inside the radius";
    PlacePlayer({4, 0, -21.0f}); // the capsule's edge beyond 20 m
    Frames(1);                   // the collider follows in the physics step
    brain.Settings()->Detection().Search();
    EXPECT_FALSE(brain.Settings()->Detection().HasTarget());
    // The setup above adds neither goals nor actions, which the brain reports as an error instead
    // of failing.
    EXPECT_TRUE(log.Contains(Base::LogLevel::Error, "No actions set for Cannibal entity"));
}

// A delay of zero switches the search off; it does not mean a search in every frame. The player
// stands where the hunter of the first test saw it, so only the delay can keep it unseen.
TEST_F(CreatureBrain, ANoSearchDelayNeverSees) {
    AIBrain& brain = Creature({0, 0, 0}, [](AIBrain& b, AISettings& s) {
        Hunter(b, s);
        s.m_Detection.m_TargetSearchDelay = 0.0f;
    });
    Seconds(1.0);
    EXPECT_FALSE(brain.Settings()->Detection().HasTarget());
    EXPECT_EQ(brain.Settings()->Detection().Searches(), 0);
}

TEST_F(CreatureBrain, AMeleeHitLandsBelowSixtyDegreesWithinReach) {
    AIBrain& brain = Creature({0, 0, 0}, Hunter);
    Frames(1);
    struct Case {
        float degrees, distance;
        // Both limits are exclusive: 59 degrees lands on either side and 60.5 does not, while
        // exactly 2.0 m straight ahead is already out of reach.
        bool lands;
    } cases[] = {{59, 1.9f, true}, {60.5f, 1.9f, false}, {0, 2.0f, false}, {0, 0.5f, true}, {-59, 1.0f, true}};
    for (const Case& c : cases) {
        // Angles are taken from +Z, the way the creature faces, so sine goes to x and cosine to z.
        // InReach gets the transform itself, so no physics step is needed after the player is
        // moved.
        const float r = c.degrees * 3.14159265f / 180.0f;
        PlacePlayer({std::sin(r) * c.distance, 0, std::cos(r) * c.distance});
        EXPECT_EQ(brain.Settings()->InReach(player->transform()), c.lands) << c.degrees << " deg, " << c.distance;
    }
}

TEST_F(CreatureBrain, FleeStartsOnlyForAPlayerCloserThanItsDistance) {
    // A separate instance is enough, because CanActivate judges by the brain it is given.
    Actions::Flee flee;
    AIBrain& brain = Creature({0, 0, 0}, [](AIBrain& b, AISettings& s) {
        auto avoid = std::make_unique<Goals::AvoidPlayer>();
        avoid->m_PriorityRange = {1, 12};
        b.m_AvailableGoals.push_back(std::move(avoid));
        b.m_AvailableActions.push_back(std::make_unique<Actions::Flee>());
        s.m_Detection.m_ViewAngle = 360;
    });
    for (float distance : {2.9f, 3.0f}) {
        PlacePlayer({0, 0, distance});
        Frames(1);
        brain.Settings()->Detection().Search();
        // The limit is strict: at exactly 3.0 m the creature does not flee yet. The full view
        // angle and the search just before it make sure that distance alone decides.
        EXPECT_EQ(flee.CanActivate(brain), distance < 3.0f) << distance;
    }
}

TEST_F(CreatureBrain, FindFoodIsRefusedUntilHungry) {
    AIBrain& brain = Creature({0, 0, 0}, [](AIBrain& b, AISettings& s) {
        auto hunger = std::make_unique<Goals::SatisfyHunger>();
        hunger->m_PriorityRange = {0, 5};
        b.m_AvailableGoals.push_back(std::move(hunger));
        b.m_AvailableActions.push_back(std::make_unique<Actions::FindFood>());
        s.m_Vitals.m_HungerRegenerationTime = 1.0f;
    });
    Frames(1);
    // Takes the brain's own instance rather than a new one, since that is the one whose points
    // have been set up.
    Actions::FindFood& food = *dynamic_cast<Actions::FindFood*>(brain.m_AvailableActions.front().get());
    // Shows that there are places to go, so the refusal that follows is due to the missing hunger
    // and not to a lack of points. After 1.1 s the regeneration time of 1 s has passed and the
    // same action is accepted.
    ASSERT_FALSE(food.PointPositions().empty());
    EXPECT_FALSE(food.CanActivate(brain));
    Seconds(1.1);
    EXPECT_TRUE(brain.Settings()->Vitals().IsHungry());
    EXPECT_TRUE(food.CanActivate(brain));
}

// Far from any mesh no point survives: the patrol is refused and logged, never divided by.
TEST_F(CreatureBrain, APatrolWithNoPointsOnTheMeshIsRefused) {
    AIBrain& brain = Creature({200, 0, 200}, [](AIBrain& b, AISettings& s) {
        Hunter(b, s);
        auto patrol = std::make_unique<Actions::Patrol>();
        patrol->m_PointMaxRadius = 5;
        b.m_Fallback = std::move(patrol);
    });
    Seconds(0.5);
    EXPECT_TRUE(brain.Queue().empty());
    // A count of 1 after half a second of frames means that the warning is not repeated each time
    // the brain finds nothing to do.
    EXPECT_EQ(log.Count(Base::LogLevel::Warning, "No points on the navigation mesh near Cannibal"), 1);
}

TEST_F(CreatureBrain, AGunshotInRangeSendsThePatrolThereAndNoneReachesADestroyedCreature) {
    Engine::GameObject* audioObject = Engine::GameObject::Create("Audio");
    GameController::Audio = audioObject->AddComponent<AudioUtils>();
    // At 30 m the player is beyond the 20 m detection radius, so the hunter has no target and
    // falls back to its patrol.
    PlacePlayer({0, 0, -30}); // unseen
    auto patrolling = [](AIBrain& b, AISettings& s) {
        Hunter(b, s);
        s.m_Detection.m_HearRange = 15;
        auto patrol = std::make_unique<Actions::Patrol>();
        patrol->m_PointAmount = 1;
        b.m_Fallback = std::move(patrol);
    };
    AIBrain& brain = Creature({0, 0, 0}, patrolling);
    AIBrain& doomed = Creature({-5, 0, 0}, patrolling);
    Frames(2);
    auto* patrol = dynamic_cast<Actions::Patrol*>(brain.CurrentAction());
    ASSERT_NE(patrol, nullptr);
    // This creature has the same patrol and hearing as the other. The frame that follows lets the
    // destruction take effect before the shot, so a listener left behind would be called on a dead
    // object.
    Engine::Object::Destroy(&doomed.gameObject());
    Frames(1);
    // The shot is sqrt(14 * 14 + 5 * 5), about 14.9 m away, just within the hearing range of 15.
    // The next one at 16 m must leave this suspected place as it is.
    GameController::Audio->LastGunshot.Set(std::make_shared<const Gunshot>(Vector3{14, 0, 5}, nullptr));
    ASSERT_TRUE(patrol->SuspectedTarget());
    GameController::Audio->LastGunshot.Set(std::make_shared<const Gunshot>(Vector3{-16, 0, 0}, nullptr));
    EXPECT_EQ(patrol->SuspectedTarget()->x, 14.0f) << "16 m is beyond hearing";
    Seconds(2.0);
    EXPECT_EQ(brain.Settings()->Movement().CurrentDestination(), Vector3(14, 0, 5));
    // The pointer is static and would outlive this test, so later tests would find the audio
    // object of a finished one.
    GameController::Audio = nullptr;
}

} // namespace
} // namespace Emberwild::AITest
