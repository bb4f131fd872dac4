/*
 * Exercises the physics components in a headless scene: colliders, bodies, triggers, rays, the
 * character controller, joints and terrain. The tests build their objects, run the loop in 0.02 s
 * physics steps, and compare transforms, ray hits and the hooks noted by a probe component.
 * Changes to a transform or a layer reach the physics side when a step runs, so tests that move
 * something step the loop before casting rays. Destroyed objects are likewise given a pass of the
 * loop before the test goes on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"

using namespace Engine;

namespace {

// Notes the physics hooks an object receives.
class ContactProbe : public Component, public ControllerColliderHitHandler {
public:
    // other is a plain pointer that does not keep the collider alive, so entries should be read
    // while the collider still exists. normal is filled for enter and controller hits and stays
    // zero for the rest.
    struct Entry {
        std::string hook;
        Collider* other;
        Vector3 normal;
    };
    std::vector<Entry> entries;
    int Count(const std::string& hook) const {
        int n = 0;
        for (const Entry& e : entries) n += e.hook == hook;
        return n;
    }
    void OnCollisionEnter(const Collision& c) override {
        // The first contact stands for them all; with no contacts the zero vector is stored
        // instead of reading an empty list.
        entries.push_back({"enter", c.collider, c.contacts.empty() ? Vector3{} : c.contacts[0].normal});
    }
    void OnCollisionExit(const Collision& c) override { entries.push_back({"exit", c.collider, {}}); }
    void OnTriggerEnter(Collider& c) override { entries.push_back({"trigger-enter", &c, {}}); }
    void OnTriggerStay(Collider& c) override { entries.push_back({"trigger-stay", &c, {}}); }
    void OnTriggerExit(Collider& c) override { entries.push_back({"trigger-exit", &c, {}}); }
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        entries.push_back({"controller-hit", h.collider, h.normal});
    }
};

struct Scene : ::testing::Test {
    HeadlessLoop loop;
    PhysicsSystem& physics = loop.world().AddSystem<PhysicsSystem>();

    GameObject* Floor() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return floor;
    }
    GameObject* Ball(Vector3 at, float radius = 0.5f) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform().SetPosition(at);
        ball->AddComponent<SphereCollider>()->SetRadius(radius);
        ball->AddComponent<Rigidbody>();
        return ball;
    }
    // One physics step is 0.02 s, so Seconds(0.02) runs a single step and Seconds(2.0) a hundred.
    void Seconds(double s) { loop.StepSeconds(s, 0.02); }
};

} // namespace

TEST_F(Scene, BodyFallsOntoAColliderAndBothObjectsHearTheContact) {
    GameObject* floor = Floor();
    auto* floorProbe = floor->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 3, 0});
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    Seconds(2.0);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "the body writes its pose back";
    // A contact that lasts is announced once, however many steps the ball then rests on the floor.
    ASSERT_EQ(ballProbe->Count("enter"), 1);
    ASSERT_EQ(floorProbe->Count("enter"), 1);
    EXPECT_EQ(ballProbe->entries[0].other, floor->GetComponent<Collider>());
    EXPECT_EQ(floorProbe->entries[0].other, ball->GetComponent<Collider>());
    // Each receiver gets the normal pointing towards itself, so the two probes see opposite signs.
    EXPECT_GT(ballProbe->entries[0].normal.y, 0.9f) << "from the floor towards the ball";
    EXPECT_LT(floorProbe->entries[0].normal.y, -0.9f);

    ball->transform().SetPosition({0, 5, 0}); // moving the transform teleports the body
    Seconds(0.1);
    // The ball drops only a few centimetres in 0.1 s, so a height above 4 shows that the new
    // position was kept and not overwritten by the body's old pose.
    EXPECT_GT(ball->transform().position().y, 4.0f);
    EXPECT_EQ(ballProbe->Count("exit"), 1);
}

TEST_F(Scene, TriggerHooksReachBothObjectsOnceEachWayAndStayBetween) {
    GameObject* gate = GameObject::Create("Gate");
    gate->transform().SetPosition({3, 0, 0});
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize({1, 4, 4});
    box->SetIsTrigger(true);
    auto* gateProbe = gate->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 0, 0}, 0.3f);
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    // At a steady 5 m/s the ball meets the gate when its centre is at 2.5 - 0.3 = 2.2 and leaves
    // it at 3.8, well before the 2 s are over at x = 10.
    body->SetVelocity({5, 0, 0});
    Seconds(2.0);
    EXPECT_EQ(gateProbe->Count("trigger-enter"), 1);
    EXPECT_EQ(gateProbe->Count("trigger-exit"), 1);
    EXPECT_EQ(ballProbe->Count("trigger-enter"), 1);
    EXPECT_EQ(ballProbe->Count("trigger-exit"), 1);
    EXPECT_EQ(ballProbe->entries[0].other, box);
    EXPECT_EQ(gateProbe->Count("enter"), 0);
    // 1.6 m of overlap (1 m of box, two radii) at 0.1 m per step: about 16 steps, all between enter and exit.
    EXPECT_NEAR(gateProbe->Count("trigger-stay"), 15, 2);
    EXPECT_EQ(gateProbe->Count("trigger-stay"), ballProbe->Count("trigger-stay"));
    EXPECT_EQ(gateProbe->entries.front().hook, "trigger-enter");
    EXPECT_EQ(gateProbe->entries.back().hook, "trigger-exit");
}

TEST_F(Scene, StaticCollidersFollowTheirTransformAndLayer) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 0, 5});
    auto* box = wall->AddComponent<BoxCollider>();
    RaycastHit hit;
    // No step has run yet, so a collider must be open to queries as soon as it is added.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    wall->transform().SetPosition({0, 0, 8});
    wall->SetLayer(2); // the layer rays skip by default
    Seconds(0.02);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    wall->SetActive(false);
    // Unlike the move above, switching the object off and on has to take effect without a step.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 8}, 1.0f).empty());
    wall->SetActive(true);
    // The wall is still on layer 2, yet it is found with no mask given, so the default here
    // differs from the one for rays.
    auto found = Physics::OverlapBox({0, 0, 8}, {0.2f, 0.2f, 0.2f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], box);
}

// Each step syncs only the colliders whose place or layer changed since the
// last: every way of changing them must still reach the physics side, with
// hundreds of resting neighbours around and some removed in between.
TEST_F(Scene, EveryWayOfMovingAColliderReachesTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& wall, GameObject& rig)> change;
        float distance; // of the ray's hit after one step, or < 0 for none on the default layers
    };
    // The wall's box is 1 m deep and starts 5 m out, so its near face is at 4.5; each expected
    // distance is the new centre less 0.5. A parent moved to 3 gives 3 + 5 - 0.5 = 7.5, and a
    // centre shifted by 1 gives 5 + 1 - 0.5 = 5.5.
    const std::vector<Case> cases = {
        {"its own transform",
         [](GameObject& w, GameObject&) {
             w.transform().SetLocalPosition({0, 0, 8});
         },
         7.5f},
        {"its parent",
         [](GameObject&, GameObject& rig) {
             rig.transform().SetPosition({0, 0, 3});
         },
         7.5f},
        {"a new parent", [](GameObject& w, GameObject&) { w.transform().SetParent(nullptr, false); }, 4.5f},
        {"its layer alone", [](GameObject& w, GameObject&) { w.SetLayer(2); }, -1.0f},
        {"its centre",
         [](GameObject& w, GameObject&) {
             w.GetComponent<BoxCollider>()->SetCenter({0, 0, 1});
         },
         5.5f},
        {"its twin on the object disabled",
         [](GameObject& w, GameObject&) {
             // Index 1 is the second box, the one behind the ray. Taking it away must not make the
             // step miss the move of the box that remains.
             w.GetComponents<BoxCollider>()[1]->SetEnabled(false);
             w.transform().SetLocalPosition({0, 0, 8});
         },
         7.5f},
        {"disabled and enabled",
         [](GameObject& w, GameObject& rig) {
             w.GetComponent<BoxCollider>()->SetEnabled(false);
             rig.transform().SetPosition({0, 0, 2});
             w.GetComponent<BoxCollider>()->SetEnabled(true);
         },
         6.5f},
    };
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 300; ++i) {
        GameObject* rock = GameObject::Create("Rock");
        // Twenty to a row, from x = 10 to 67 and z = 0 to 42, which keeps them all off the ray
        // along x = 0.
        rock->transform().SetPosition({static_cast<float>(i % 20) * 3 + 10, 0, static_cast<float>(i / 20) * 3});
        rock->AddComponent<BoxCollider>();
        crowd.push_back(rock);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* rig = GameObject::Create("Rig");
        rig->transform().SetPosition({0, 0, 0});
        GameObject* wall = GameObject::Create("Wall", &rig->transform());
        wall->transform().SetLocalPosition({0, 0, 5});
        wall->AddComponent<BoxCollider>();
        wall->AddComponent<BoxCollider>()->SetCenter({0, 0, -50}); // behind the ray
        Seconds(0.04);
        // Removing colliders in the middle of the list moves others into their places.
        for (int i = 0; i < 3; ++i) {
            Object::Destroy(crowd.front());
            crowd.erase(crowd.begin());
        }
        loop.Step(1, 0.0); // the destruction, no step
        c.change(*wall, *rig);
        Seconds(0.02);
        RaycastHit hit;
        if (c.distance < 0) {
            EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
        } else {
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
            EXPECT_EQ(hit.gameObject(), wall);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        }
        // The wall is destroyed by itself because in one case it has left the rig and would
        // otherwise outlive it into the next case.
        Object::Destroy(wall);
        Object::Destroy(rig);
        loop.Step(1, 0.0);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({crowd.back()->transform().position().x, 5, crowd.back()->transform().position().z},
                                 {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject(), crowd.back()) << "the neighbours stayed where they were";
}

TEST_F(Scene, KinematicBodyFollowsItsParentsTransform) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* bone = GameObject::Create("Bone", &rig->transform());
    bone->transform().SetLocalPosition({0, 0, 5});
    bone->AddComponent<BoxCollider>();
    bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Seconds(0.04);
    // Only the parent moves; the bone's own local position stays at 5, so its body has to end at 2
    // + 5 = 7 with the box face at 6.5.
    rig->transform().SetPosition({0, 0, 2});
    Seconds(0.02);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(bone->GetComponent<Rigidbody>()->position().z, 7.0f, 1e-4f);
}

TEST_F(Scene, IgnoredCollisionSurvivesRebuildingTheCollider) {
    GameObject* floor = Floor();
    GameObject* ball = Ball({0, 0.6f, 0});
    Physics::IgnoreCollision(floor->GetComponent<Collider>(), ball->GetComponent<Collider>());
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetEnabled(false); // the collider is rebuilt as static, then on the body again
    body->SetEnabled(true);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor->GetComponent<Collider>(), ball->GetComponent<Collider>()));
    Seconds(1.0);
    // The floor is 1 m thick with its top at 0, so a centre below -1 means the ball fell through
    // it, as the ignored pair demands.
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(Scene, DroppedItemSpinIsCutAndItsVelocityChangeIgnoresMass) {
    Floor();
    GameObject* item = Ball({0, 2, 0}, 0.2f);
    auto* body = item->GetComponent<Rigidbody>();
    body->SetMass(30.0f);
    // 0.0174533 turns degrees into radians, so 36000 degrees a second is about 628 rad/s, far
    // above the 7 rad/s it is cut to.
    body->SetAngularVelocity(Vector3(720, 36000, 180) * 0.0174533f);
    body->AddForce({0, 0, 6}, ForceMode::VelocityChange);
    // An impulse of 6 on 30 kg would give 0.2 m/s; a velocity change gives the full 6. Both values
    // are read before any step, so the calls act at once.
    EXPECT_NEAR(body->velocity().z, 6.0f, 1e-3f);
    EXPECT_NEAR(body->angularVelocity().Magnitude(), 7.0f, 1e-3f);
}

TEST_F(Scene, CharacterControllerMovesItsTransformAndReportsHits) {
    GameObject* floor = Floor();
    GameObject* ladder = GameObject::Create("Ladder");
    ladder->transform().SetPosition({0, 1, 3});
    ladder->AddComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* player = GameObject::Create("Player");
    player->transform().SetPosition({0, 0.05f, 0}); // feet; the capsule centre sits 1 m up
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    auto* probe = player->AddComponent<ContactProbe>();
    unsigned flags = 0;
    // 60 moves of 0.08 m make 4.8 m, through the ladder volume from z = 2.5 to 3.5; 0.08 m in 0.02
    // s is the 4 m/s checked below. The step after each move lets the trigger hooks run.
    for (int i = 0; i < 60; ++i) {
        flags = cc->Move(Vector3(0, -1, 4) * 0.02f);
        loop.Step(1, 0.02);
    }
    EXPECT_EQ(flags & CollisionBelow, static_cast<unsigned>(CollisionBelow));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().z, 4.8f, 0.1f);
    EXPECT_NEAR(cc->velocity().z, 4.0f, 0.05f);
    EXPECT_GT(probe->Count("controller-hit"), 0);
    EXPECT_EQ(probe->entries[0].other, floor->GetComponent<Collider>());
    EXPECT_EQ(probe->Count("trigger-enter"), 1) << "walked into the ladder volume";
    EXPECT_EQ(probe->Count("trigger-exit"), 1) << "and out of it";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 10}, {0, 0, -1}, hit, 20, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, cc) << "rays see the capsule";
}

// A held torso at 5 m that a limb hangs from.
static GameObject* KinematicTorso() {
    GameObject* torso = GameObject::Create("Torso");
    torso->transform().SetPosition({0, 5, 0});
    torso->AddComponent<BoxCollider>()->SetSize({0.4f, 0.6f, 0.3f});
    // A kinematic body is not moved by gravity or by joints, so the torso stays put while the limb
    // swings.
    torso->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return torso;
}

TEST_F(Scene, RagdollJointHoldsALimbToItsParent) {
    GameObject* torso = KinematicTorso();
    auto* torsoBody = torso->GetComponent<Rigidbody>();
    GameObject* arm = GameObject::Create("Arm", &torso->transform());
    arm->transform().SetLocalPosition({0.6f, 0, 0});
    arm->AddComponent<CapsuleCollider>()->SetDirection(0);
    arm->GetComponent<CapsuleCollider>()->SetRadius(0.1f);
    arm->GetComponent<CapsuleCollider>()->SetHeight(0.6f);
    arm->AddComponent<Rigidbody>();
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->connectedBody = torsoBody;
    // The anchor is in the arm's own space: half its height of 0.6 from the centre, at world x 0.6
    // - 0.3 = 0.3, which is the shoulder used below.
    joint->anchor = {-0.3f, 0, 0};
    Seconds(2.0);
    const Vector3 shoulder{0.3f, 5, 0};
    const Vector3 armCentre = arm->transform().position();
    EXPECT_NEAR(Vector3::Distance(armCentre, shoulder), 0.3f, 0.05f) << "still hanging from the shoulder";
    EXPECT_LT(armCentre.y, 4.9f) << "swung down";
    EXPECT_NEAR(torso->transform().position().y, 5.0f, 1e-4f);
}

// A living creature's bones: their bodies are off, so their colliders ride
// on the body above, following their transforms; a bone's body switched on
// takes its collider back and its joint holds it.
TEST_F(Scene, ACollidersBodySwitchedOffLendsItToTheBodyAboveUntilItComesBackOn) {
    GameObject* torso = KinematicTorso();
    auto* torsoBody = torso->GetComponent<Rigidbody>();
    GameObject* arm = GameObject::Create("Arm", &torso->transform());
    arm->transform().SetLocalPosition({0.6f, 0, 0});
    auto* sleeve = arm->AddComponent<SphereCollider>();
    sleeve->SetRadius(0.1f);
    auto* armBody = arm->AddComponent<Rigidbody>();
    armBody->SetEnabled(false);
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->connectedBody = torsoBody;
    joint->anchor = {-0.3f, 0, 0};
    Seconds(0.1);
    EXPECT_EQ(sleeve->attachedRigidbody(), torsoBody);
    // The component and the physics world each keep the link from collider to body, so both are
    // checked.
    EXPECT_EQ(physics.world().GetColliderBody(sleeve->id()), torsoBody->id());
    EXPECT_EQ(physics.world().bodyCount(), 1u);
    EXPECT_FALSE(physics.world().IsValid(joint->id())) << "a joint waits for its body";

    arm->transform().SetLocalPosition({0, -0.6f, 0.6f}); // posed, as an animation would
    Seconds(0.02);
    RaycastHit hit;
    // The ray runs at the sleeve's new height and depth, 5 - 0.6 = 4.4 and 0.6, where it misses
    // the torso box, so a hit proves that the collider followed its transform.
    ASSERT_TRUE(Physics::Raycast({3, 4.4f, 0.6f}, {-1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider, sleeve);
    EXPECT_EQ(hit.rigidbody, torsoBody);

    armBody->SetEnabled(true);
    Seconds(1.0);
    EXPECT_EQ(sleeve->attachedRigidbody(), armBody);
    EXPECT_EQ(physics.world().GetColliderBody(sleeve->id()), armBody->id());
    EXPECT_TRUE(physics.world().IsValid(joint->id()));
    EXPECT_LT(arm->transform().position().y, 4.6f) << "it hangs from the torso";
    // A second of free fall from 4.4 would end far below 3.5, so this bound shows that the joint
    // is holding.
    EXPECT_GT(arm->transform().position().y, 3.5f);
}

TEST_F(Scene, TerrainColliderMatchesTheTerrainsSampledHeight) {
    auto data = std::make_shared<TerrainData>(33, Vector3{32, 8, 32});
    std::vector<float> h(33 * 33);
    // One sample a metre; the ground starts at 0.25 * 8 = 2 m and rises by 0.08 m for each metre
    // along X.
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x) h[z * 33 + x] = 0.25f + 0.01f * x;
    data->SetHeights(h);
    GameObject* ground = GameObject::Create("Terrain");
    ground->transform().SetPosition({-16, -2, -16});
    auto* terrain = ground->AddComponent<Terrain>(data);
    ground->AddComponent<TerrainCollider>();
    EXPECT_EQ(Terrain::activeTerrain(), terrain);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3.3f, 50, 1.7f}, {0, -1, 0}, hit));
    // SampleHeight is measured from the terrain's own base, which sits at y = -2. World x 3.3 is
    // 19.3 on the terrain, giving (0.25 + 0.193) * 8 = 3.54, so the ray should hit near 1.54.
    EXPECT_NEAR(hit.point.y, terrain->SampleHeight({3.3f, 0, 1.7f}) - 2.0f, 0.02f);
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    GameObject* crate = GameObject::Create("Crate"); // a box, so it does not roll down the gentle slope
    crate->transform().SetPosition({0, 6, 0});
    crate->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* body = crate->AddComponent<Rigidbody>();
    Seconds(8.0);
    EXPECT_TRUE(body->IsSleeping());
    const Vector3 p = crate->transform().position();
    // Half the crate's 0.5 m height is taken off to get its underside.
    EXPECT_NEAR(p.y - 0.25f, terrain->SampleHeight(p) - 2.0f, 0.1f) << "resting on the surface";
}
