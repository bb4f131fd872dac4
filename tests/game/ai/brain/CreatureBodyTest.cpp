// The hit boxes of the shipped creatures: a living one is a single physics
// object whose bone colliders follow the animated pose and are hit bone by
// bone, and a deer that dies gives every bone its own body and joint.
#include <cmath>
#include <set>

#include "content/creatures/CreatureTemplates.h"
#include "engine/core/Templates.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vitals/HitBox.h"
#include "game/vitals/Ragdoll.h"
#include "tests/game/ai/brain/CreatureFixture.h"

namespace Emberwild::AITest {
namespace {

// One row of the table the first test walks. The paths are looked up from the creature's root, so
// they leave its own name out, and `bones` is the number of hit boxes expected in the whole
// hierarchy.
struct BodyCase {
    const char* path;
    std::size_t bones;
    const char* head;
    const char* limb; // on the creature's right, seen from its right
    float limbMultiplier;
};

const BodyCase kBodies[] = {
    {Content::kCannibalTemplate, 11, "Body/Pelvis/Spine/Head", "Body/Pelvis/Right Thigh/Right Shin", 0.6f},
    {Content::kDeerTemplate, 6, "Body/Head", "Body/Front Right Leg", 0.5f},
};

class CreatureBodies : public CreatureFixture {
protected:
    CreatureBodies() { Content::RegisterCreatureTemplates(); }

    static Engine::GameObject& Spawn(const char* path) {
        Engine::GameObject* creature = Engine::Templates::Instantiate(path, {0, 0, -4}, Engine::Quaternion::Identity());
        EXPECT_NE(creature, nullptr);
        return *creature;
    }

    // Asks the physics world which body carries the collider, rather than reading the box's own
    // Rigidbody field, so the tests compare what is simulated with what the components say.
    Engine::BodyId BodyOf(const HitBox& box) const { return physics.world().GetColliderBody(box.Collider->id()); }

    static HitBox& BoxAt(Engine::GameObject& creature, const char* path) {
        Engine::Transform* bone = creature.transform().Find(path);
        EXPECT_NE(bone, nullptr) << path;
        return *bone->gameObject().GetComponent<HitBox>();
    }

    // What a shot along the ray meets on the hit-box layer, or null.
    static const HitBox* Shot(Engine::Vector3 from, Engine::Vector3 direction) {
        // The mask holds a single layer bit, so colliders on other layers cannot stop the ray, and
        // the nearest one hit decides which bone answers.
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(from, direction, hit, 10.0f, 1 << GameLayers::Hitbox)) return nullptr;
        return hit.collider->gameObject().GetComponent<HitBox>();
    }
};

TEST_F(CreatureBodies, ALivingCreatureIsOneBodyWhoseBonesFollowTheAnimatedPoseAndAreHitOneByOne) {
    for (const BodyCase& c : kBodies) {
        SCOPED_TRACE(c.path);
        // Taken before the spawn so that bodies already in the world cancel out and the difference
        // is the creature's own.
        const std::size_t bodiesBefore = physics.world().bodyCount();
        Engine::GameObject& creature = Spawn(c.path);
        Seconds(1.5); // the player 12 m ahead: the cannibal runs at it, the deer runs off
        const std::vector<HitBox*> boxes = creature.GetComponentsInChildren<HitBox>(true);
        ASSERT_EQ(boxes.size(), c.bones);
        EXPECT_EQ(physics.world().bodyCount(), bodiesBefore + 1);
        const Engine::Rigidbody* pelvis = creature.GetComponent<Ragdoll>()->m_Pelvis.Get();
        ASSERT_TRUE(pelvis && pelvis->created());
        int posed = 0;
        for (const HitBox* box : boxes) {
            EXPECT_EQ(BodyOf(*box), pelvis->id()) << box->name();
            EXPECT_EQ(box->Collider->attachedRigidbody(), pelvis) << box->name();
            // The w of a unit quaternion is the cosine of half its angle, so 0.9999 means a turn
            // of about 1.6 degrees; a bone turned further counts as posed. The absolute value is
            // needed because q and -q are the same rotation.
            posed += std::abs(box->transform().localRotation().w) < 0.9999f;
        }
        EXPECT_GT(posed, 0) << "the animation bends some bones";

        // Held still, so that the pose the physics world last took is the one the transforms show.
        creature.GetComponentInChildren<Engine::Animator>()->SetEnabled(false);
        creature.GetComponent<AI::AIBrain>()->SetEnabled(false);
        creature.GetComponent<Engine::NavMeshAgent>()->SetEnabled(false);
        Frames(3);
        for (const HitBox* box : boxes) {
            const Engine::Vector3 there = physics.world().GetColliderWorldPose(box->Collider->id()).position;
            EXPECT_LT((there - box->transform().position()).Magnitude(), 1e-3f) << box->name();
        }
        const HitBox& head = BoxAt(creature, c.head);
        EXPECT_EQ(Shot(head.transform().position() + Engine::Vector3{0, 3, 0}, {0, -1, 0}), &head);
        EXPECT_FLOAT_EQ(head.m_DamageMultiplier, 2.0f);
        const HitBox& limb = BoxAt(creature, c.limb);
        // The creature may have turned while running, so its right side is taken from its
        // transform and not from a world axis. Coming from that side, the ray reaches the right
        // limb before the left one.
        const Engine::Vector3 right = creature.transform().right();
        EXPECT_EQ(Shot(limb.transform().position() + right * 3.0f, -right), &limb);
        EXPECT_FLOAT_EQ(limb.m_DamageMultiplier, c.limbMultiplier);
        Engine::Object::Destroy(&creature);
        // Stepped so that the removed creature is gone before the next row counts bodies.
        Frames(1);
    }
}

TEST_F(CreatureBodies, ADeerKilledRunningGivesEachBoneItsOwnBodyAndJointAndFallsWithItsSpeed) {
    Engine::GameObject& deer = Spawn(Content::kDeerTemplate);
    PlacePlayer({0, 0, 2}); // 6 m off: it bolts
    Seconds(1.5);
    const std::vector<HitBox*> boxes = deer.GetComponentsInChildren<HitBox>(true);
    const Engine::Transform& trunk = *deer.transform().Find("Body");
    const float standing = trunk.position().y;
    // No frame is stepped between the killing blow and the loop below, so the bones must have
    // their bodies, and the run's speed in them, by the time Try returns.
    deer.GetComponent<AIEventHandler>()->ChangeHealth.Try(HealthEventData(-500, DamageType::Generic));
    std::set<std::uint32_t> bodies;
    for (const HitBox* box : boxes) {
        ASSERT_TRUE(box->Rigidbody && box->Rigidbody->created()) << box->name();
        EXPECT_FALSE(box->Rigidbody->isKinematic()) << box->name();
        EXPECT_EQ(BodyOf(*box), box->Rigidbody->id()) << box->name();
        // Height is left out of the speed, so a bone that merely drops would not pass.
        const Engine::Vector3 v = box->Rigidbody->velocity();
        EXPECT_GT(std::hypot(v.x, v.z), 2.0f) << box->name() << " goes on at the run's speed";
        bodies.insert(BodyOf(*box).index);
    }
    // A set drops duplicates, so equal sizes mean that no two bones share a body.
    EXPECT_EQ(bodies.size(), boxes.size());
    Frames(3);
    const std::vector<Engine::CharacterJoint*> joints = deer.GetComponentsInChildren<Engine::CharacterJoint>(true);
    // Bones joined in a tree need one joint fewer than there are bones: the deer's six boxes give
    // five joints, as the root hangs on nothing.
    ASSERT_EQ(joints.size(), boxes.size() - 1);
    for (const Engine::CharacterJoint* joint : joints)
        EXPECT_TRUE(physics.world().IsValid(joint->id())) << joint->name();
    Seconds(2.0);
    EXPECT_LT(trunk.position().y, standing - 0.3f) << "the corpse goes down";
    const Engine::Transform& head = *trunk.Find("Head");
    EXPECT_LT((head.position() - trunk.position()).Magnitude(), 1.5f) << "its joint holds the head on";
}

} // namespace
} // namespace Emberwild::AITest
