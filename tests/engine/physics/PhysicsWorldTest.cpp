/*
 * Exercises PhysicsWorld through its public calls: spatial queries, body motion, contact and
 * trigger events, filtering, joints and handle checks. Small helpers fill in definitions. A test
 * creates a body first, then the colliders that name it, and then steps the world in fixed slices.
 * Poses and velocities are read back after stepping, while events are read after each single step,
 * since a later step brings its own set. Expected values are worked out from the shapes' sizes and
 * from plain kinematics, with tolerances for the solver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/terrain/TerrainData.h"

using namespace Engine;

namespace {

// The centre means two things: without a body it is a place in the world, with a body it is an
// offset in that body's space. Callers that attach a box therefore usually pass {0, 0, 0} and let
// the body's pose place it.
ColliderDef Box(Vector3 centre, Vector3 half, int layer = 0, bool trigger = false, BodyId body = {}) {
    ColliderDef d;
    d.shape.type = ShapeType::Box;
    d.shape.halfExtents = half;
    d.pose.position = centre;
    d.layer = layer;
    d.isTrigger = trigger;
    d.body = body;
    return d;
}

// Leaves the layer and trigger flag at their ColliderDef defaults, so tests that need others
// change the returned definition before creating the collider.
ColliderDef Sphere(float radius, BodyId body, Vector3 local = {}) {
    ColliderDef d;
    d.shape.type = ShapeType::Sphere;
    d.shape.radius = radius;
    d.pose.position = local;
    d.body = body;
    return d;
}

// Makes the body without a shape; the caller attaches colliders through the returned id. Gravity
// can be turned off so that a test's expected position depends on velocity alone.
BodyId DynamicBody(PhysicsWorld& w, Vector3 at, float mass = 1.0f, bool gravity = true) {
    BodyDef b;
    b.pose.position = at;
    b.mass = mass;
    b.useGravity = gravity;
    return w.CreateBody(b);
}

// At the default step, 50 steps make one simulated second. Events of the steps in between are not
// looked at, so tests that count events run their own loop.
void StepFor(PhysicsWorld& w, int steps, float dt = 1.0f / 50.0f) {
    for (int i = 0; i < steps; ++i) w.Step(dt);
}

// A trigger box on layer 1 at x = 5 and a solid box on layer 2 at x = 10,
// both on the +X line from the origin.
struct QueryScene : ::testing::Test {
    // Must stay declared ahead of the two ids: members are initialised in declaration order, and
    // both initialisers call into the world.
    PhysicsWorld world;
    ColliderId trigger = world.CreateCollider(Box({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, true));
    ColliderId solid = world.CreateCollider(Box({10, 0, 0}, {0.5f, 0.5f, 0.5f}, 2));
};

// One row of the filter table. Where a row names an explicit trigger policy along with all layers,
// globalHitsTriggers is set to the opposite, so the row fails if the global setting overrides the
// argument.
struct QueryCase {
    const char* name;
    unsigned mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    bool seesTrigger, seesSolid;
};

} // namespace

TEST_F(QueryScene, EveryQueryHonoursLayerMaskAndTriggerPolicy) {
    const QueryCase cases[] = {
        {"all layers, triggers hit", PhysicsWorld::kAllLayers, QueryTriggerInteraction::Collide, false, true, true},
        {"all layers, triggers ignored", PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, true, false, true},
        {"global policy hits triggers", PhysicsWorld::kAllLayers, QueryTriggerInteraction::UseGlobal, true, true, true},
        {"global policy skips triggers", PhysicsWorld::kAllLayers, QueryTriggerInteraction::UseGlobal, false, false,
         true},
        {"solid layer only", 1u << 2, QueryTriggerInteraction::Collide, true, false, true},
        {"trigger layer only, triggers ignored", 1u << 1, QueryTriggerInteraction::Ignore, true, false, false},
        {"trigger layer only, triggers hit", 1u << 1, QueryTriggerInteraction::Collide, true, true, false},
        {"an empty layer", 1u << 3, QueryTriggerInteraction::Collide, true, false, false},
    };
    // Each row is put to five queries, which must agree on what the mask and policy let through.
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting stays in the shared world, so it is set anew for each row instead of
        // carrying over from the last one.
        world.SetQueriesHitTriggers(c.globalHitsTriggers);
        std::optional<ColliderId> nearest;
        // The trigger stands in front of the solid box on the ray, so it is the nearest hit
        // whenever it is visible at all.
        if (c.seesTrigger) {
            nearest = trigger;
        } else if (c.seesSolid) {
            nearest = solid;
        }
        // Collected as a set because the comparison should not depend on the order in which a
        // query returns its hits.
        std::set<std::uint32_t> expected;
        if (c.seesTrigger) expected.insert(trigger.index);
        if (c.seesSolid) expected.insert(solid.index);

        auto ray = world.Raycast({0, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers);
        ASSERT_EQ(ray.has_value(), nearest.has_value());
        if (ray) {
            EXPECT_EQ(ray->collider, *nearest);
            // Distance runs to the near face, not the centre: 5 - 0.5 = 4.5 for the trigger and 10
            // - 0.5 = 9.5 for the solid box. The normal points back along the ray, hence -1 on X.
            EXPECT_NEAR(ray->distance, c.seesTrigger ? 4.5f : 9.5f, 1e-3f);
            EXPECT_NEAR(ray->normal.x, -1.0f, 1e-3f);
        }
        std::set<std::uint32_t> all;
        for (const QueryHit& h : world.RaycastAll({0, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers))
            all.insert(h.collider.index);
        EXPECT_EQ(all, expected);

        auto cast = world.SphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, 100, c.mask, c.triggers);
        ASSERT_EQ(cast.has_value(), nearest.has_value());
        if (cast) {
            EXPECT_EQ(cast->collider, *nearest);
        }

        // Both shapes sit midway and reach 2.6 each way, from x 4.9 to 10.1. The trigger ends at
        // 5.5 and the solid box begins at 9.5, so each is overlapped by 0.6 and filtering alone
        // decides the result.
        std::set<std::uint32_t> sphere, box;
        for (ColliderId id : world.OverlapSphere({7.5f, 0, 0}, 2.6f, c.mask, c.triggers)) sphere.insert(id.index);
        for (ColliderId id :
             world.OverlapBox({7.5f, 0, 0}, {2.6f, 0.2f, 0.2f}, Quaternion::Identity(), c.mask, c.triggers))
            box.insert(id.index);
        EXPECT_EQ(sphere, expected);
        EXPECT_EQ(box, expected);
    }
}

TEST_F(QueryScene, RaysStopAtTheirLengthAndIgnoreBadInput) {
    // The nearest face is at x 4.5, half a metre past the end of this ray.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 4.0f));
    // A zero direction and a NaN origin must both come back as a plain miss. The same ray with
    // good input and this length would reach the boxes.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
    EXPECT_FALSE(world.Raycast({NAN, 0, 0}, {1, 0, 0}, 100.0f));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {7, 0, 0}, INFINITY));   // direction need not be unit length
    EXPECT_TRUE(world.OverlapSphere({7.5f, 0, 0}, 1.0f).empty()); // between the boxes
}

TEST_F(QueryScene, OrientedBoxOverlapFollowsItsRotation) {
    // A long thin box along Z misses the solid box; turned 90 degrees about Y it reaches it.
    const Vector3 half{0.1f, 0.1f, 3.0f};
    // Unturned, the box covers x 8.6 to 8.8 and stops short of the solid face at 9.5. Turned, it
    // covers 5.7 to 11.7, which reaches the solid box yet still clears the trigger's far face at
    // 5.5, so exactly one hit is due.
    EXPECT_TRUE(world.OverlapBox({8.7f, 0, 0}, half, Quaternion::Identity()).empty());
    auto turned = world.OverlapBox({8.7f, 0, 0}, half, Quaternion::Euler(0, 90, 0));
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0], solid);
}

TEST(PhysicsQueries, SphereCastHitsWhatARayOfTheSamePathMisses) {
    PhysicsWorld world;
    // The box's underside is at y 0.3, so a ray along y 0 passes below it while a sphere of radius
    // 0.5 does not.
    const ColliderId low = world.CreateCollider(Box({5, 0.8f, 0}, {0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 20));
    // The edge lies 0.3 above the sphere's path, so contact comes sqrt(0.25 - 0.09) = 0.4 before
    // the edge in x, at a travel of about 4.1.
    auto hit = world.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, low);
    // First touch: the sphere meets the box's lower front edge (x 4.5, y 0.3).
    EXPECT_NEAR(hit->distance, 4.5f - std::sqrt(0.25f - 0.09f), 0.05f);
}

TEST(PhysicsQueries, CastsSkipWhatTheyStartInsideAndFindWhatLiesBeyond) {
    PhysicsWorld world;
    ColliderDef capsule;
    capsule.shape.type = ShapeType::Capsule;
    capsule.pose.position = {0, 1, 0};
    // This capsule stands around the start of the casts below, as a character's own collider
    // would.
    const ColliderId own = world.CreateCollider(capsule, true);
    const ColliderId ceiling = world.CreateCollider(Box({0, 4, 0}, {5, 0.5f, 5}));
    auto up = world.SphereCast({0, 0.5f, 0}, 0.5f, {0, 1, 0}, 5);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->collider, ceiling);
    // The sphere's top starts at y 1 and the ceiling's underside is at 3.5, which leaves 2.5 to
    // travel. The next cast stops at 2.0 and so must find nothing, neither ceiling nor capsule.
    EXPECT_NEAR(up->distance, 2.5f, 0.05f);
    EXPECT_FALSE(world.SphereCast({0, 0.5f, 0}, 0.5f, {0, 1, 0}, 2.0f)) << "the ceiling is out of reach";
    auto down = world.Raycast({0, 1, 0}, {0, -1, 0}, 3);
    // A miss or a hit on something else would both pass; what must not come back is the capsule
    // the ray starts in.
    EXPECT_FALSE(down && down->collider == own);
}

TEST(PhysicsQueries, RayOnAMeshReportsTheTriangleIndex) {
    PhysicsWorld world;
    ColliderDef mesh;
    mesh.shape.type = ShapeType::Mesh;
    // A flat strip at y 0, two unit squares long in X, each square split into two triangles. The
    // index triples wind so that the normals point up.
    mesh.shape.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}};
    mesh.shape.indices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    const ColliderId id = world.CreateCollider(mesh);
    // At x 1.8, z 0.1 the ray falls in the second square. Measured from that square's corner, 0.8
    // + 0.1 = 0.9 is below 1, which puts it on the near side of the diagonal: triangle 2 and not
    // 3.
    auto hit = world.Raycast({1.8f, 1, 0.1f}, {0, -1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    EXPECT_EQ(hit->triangleIndex, 2);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f) << "the normal faces the ray";
}

TEST(PhysicsQueries, CollidersOfABodyAreHitAndMoveWithIt) {
    PhysicsWorld world;
    const BodyId body = DynamicBody(world, {0, 0, 0}, 1.0f, false);
    // The offsets are in body space, so one body carries two spheres four metres apart and a hit
    // must name the right child as well as the body.
    const ColliderId left = world.CreateCollider(Sphere(0.5f, body, {-2, 0, 0}));
    const ColliderId right = world.CreateCollider(Sphere(0.5f, body, {2, 0, 0}));
    auto hit = world.Raycast({2, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right);
    EXPECT_EQ(hit->body, body);
    // No step follows, so the rays below show that queries see a new body pose at once. The old
    // spot must be empty and the left sphere must turn up at z 10.
    world.SetBodyPose(body, {{0, 0, 10}, Quaternion::Identity()});
    EXPECT_FALSE(world.Raycast({-2, 5, 0}, {0, -1, 0}, 10));
    auto moved = world.Raycast({-2, 5, 10}, {0, -1, 0}, 10);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->collider, left);
}

// A bone posed within its body stays one child of the body's shape: rays
// find it at once, and a step takes the body's new bounds into the broadphase.
TEST(PhysicsQueries, AColliderMovedWithinItsBodyIsFoundWhereItWentAndMetThere) {
    PhysicsWorld world;
    BodyDef def;
    // Kinematic, so that gravity and the ball landing on it later leave the body where it is and
    // only the collider's own move is under test.
    def.isKinematic = true;
    const BodyId body = world.CreateBody(def);
    const ColliderId trunk = world.CreateCollider(Sphere(0.5f, body));
    const ColliderId limb = world.CreateCollider(Box({2, 0, 0}, {1, 0.25f, 1}, 0, false, body));
    world.SetColliderPose(limb, {{0, 0, 6}, Quaternion::Identity()}); // far outside the body's old bounds
    // The limb's former place must be empty as well; a stale child pose would still be hit here.
    EXPECT_FALSE(world.Raycast({2, 5, 0}, {0, -1, 0}, 10));
    auto hit = world.Raycast({0, 5, 6}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit) << "no step between the move and the ray";
    EXPECT_EQ(hit->collider, limb);
    EXPECT_EQ(world.GetColliderBody(limb), body);
    EXPECT_EQ(world.bodyCount(), 1u);

    // Moved again, with no query before the steps: a falling ball meets it.
    world.SetColliderPose(limb, {{0, 0, -6}, Quaternion::Identity()});
    // The ball falls from y 2 onto a limb whose top is at 0.25, so its centre should rest near
    // 0.5. Had the step missed the limb, a second of free fall would have taken it to about -2.9.
    const BodyId ball = DynamicBody(world, {0, 2, -6});
    world.CreateCollider(Sphere(0.25f, ball));
    StepFor(world, 50);
    EXPECT_GT(world.GetBodyPose(ball).position.y, 0.4f) << "it rests on the moved collider";
    // Moving the limb must not disturb its sibling, which is still found at the body's origin.
    EXPECT_EQ(world.Raycast({0, 5, 0}, {0, -1, 0}, 10)->collider, trunk);

    // Moved while off, it is put back where it was last placed.
    world.SetColliderEnabled(limb, false);
    // The pose set here has to be remembered without bringing the collider back: the ray misses
    // while it is off and hits the same spot once it is on.
    world.SetColliderPose(limb, {{4, 0, 0}, Quaternion::Identity()});
    EXPECT_FALSE(world.Raycast({4, 5, 0}, {0, -1, 0}, 10));
    world.SetColliderEnabled(limb, true);
    ASSERT_TRUE(world.Raycast({4, 5, 0}, {0, -1, 0}, 10));
    EXPECT_EQ(world.Raycast({4, 5, 0}, {0, -1, 0}, 10)->collider, limb);
}

TEST(PhysicsBodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected; // m/s after one 0.02 s step of a 10-unit push along X
    };
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f}, {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},       {ForceMode::VelocityChange, 2.0f, 10.0f},
        {ForceMode::VelocityChange, 50.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A new world for each mode keeps the velocity from one push out of the next.
        PhysicsWorld world;
        const BodyId b = DynamicBody(world, {0, 0, 0}, c.mass, false);
        world.CreateCollider(Sphere(0.5f, b));
        world.AddForce(b, {10, 0, 0}, c.mode);
        world.Step(0.02f);
        EXPECT_NEAR(world.GetVelocity(b).x, c.expected, 1e-3f);
        // The second step adds no push, so the velocity has to stay as it was. A force kept from
        // the first step would double it.
        world.Step(0.02f);
        EXPECT_NEAR(world.GetVelocity(b).x, c.expected, 1e-3f) << "a force lasts one step";
    }
}

TEST(PhysicsBodies, AngularVelocityIsCutToTheBodysMaximum) {
    PhysicsWorld world;
    const BodyId b = DynamicBody(world, {0, 0, 0}, 1.0f, false);
    world.CreateCollider(Box({0, 0, 0}, {0.2f, 0.2f, 0.2f}, 0, false, b));
    EXPECT_FLOAT_EQ(world.GetMaxAngularVelocity(b), 7.0f);
    // The requested spin is about 583 rad/s. It is read back before any step, so the limit has to
    // apply in the setter itself.
    world.SetAngularVelocity(b, {500, 300, 0}); // a drop spin of tens of thousands of degrees per second
    EXPECT_NEAR(world.GetAngularVelocity(b).Magnitude(), 7.0f, 1e-3f);
    // Torque takes another way in, so the limit must hold after the step too, not just when a
    // velocity is set directly.
    world.AddTorque(b, {0, 0, 900}, ForceMode::VelocityChange);
    world.Step(0.02f);
    EXPECT_LE(world.GetAngularVelocity(b).Magnitude(), 7.0f + 1e-3f);
    // With the limit raised, 40 rad/s must pass nearly untouched, which shows that the cut follows
    // the body's own maximum and not a fixed 7.
    world.SetMaxAngularVelocity(b, 50.0f);
    world.SetAngularVelocity(b, {0, 40, 0});
    world.Step(0.02f);
    EXPECT_NEAR(world.GetAngularVelocity(b).y, 40.0f, 0.5f);
}

TEST(PhysicsBodies, KinematicAndGravityFreeBodiesStayPut) {
    PhysicsWorld world;
    const BodyId kinematic = DynamicBody(world, {0, 10, 0});
    world.CreateCollider(Sphere(0.5f, kinematic));
    world.SetKinematic(kinematic, true);
    const BodyId floating = DynamicBody(world, {5, 10, 0}, 1.0f, false);
    world.CreateCollider(Sphere(0.5f, floating));
    const BodyId falling = DynamicBody(world, {10, 10, 0});
    world.CreateCollider(Sphere(0.5f, falling));
    // One second of free fall is about 4.9 m, so the falling body goes from 10 to near 5.1 and
    // passes below 6, while the other two must keep their height exactly.
    StepFor(world, 50);
    EXPECT_FLOAT_EQ(world.GetBodyPose(kinematic).position.y, 10.0f);
    EXPECT_FLOAT_EQ(world.GetBodyPose(floating).position.y, 10.0f);
    EXPECT_LT(world.GetBodyPose(falling).position.y, 6.0f);
    // Once released, the body must start to fall with no other push, and it gets the same one
    // second to pass the same mark.
    world.SetKinematic(kinematic, false);
    StepFor(world, 50);
    EXPECT_LT(world.GetBodyPose(kinematic).position.y, 6.0f);
}

// A thrown arrow flies with its collider off, then as a trigger: it must keep
// its velocity and fall, and the trigger must travel with it.
TEST(PhysicsBodies, BodiesWithoutASolidColliderStillFlyAndFall) {
    PhysicsWorld world;
    const BodyId off = DynamicBody(world, {0, 10, 0});
    const ColliderId offCollider = world.CreateCollider(Sphere(0.1f, off));
    world.SetColliderEnabled(offCollider, false);
    const BodyId trigger = DynamicBody(world, {5, 10, 0});
    ColliderDef triggerDef = Sphere(0.1f, trigger);
    triggerDef.isTrigger = true;
    world.CreateCollider(triggerDef);
    // The counterpart to the other two: it also lacks an active collider but has gravity off, so
    // it must keep its speed and not fall.
    const BodyId floating = DynamicBody(world, {10, 10, 0}, 1.0f, false);
    world.SetColliderEnabled(world.CreateCollider(Sphere(0.1f, floating)), false);
    for (BodyId b : {off, trigger, floating}) world.SetVelocity(b, {0, 0, 20});
    StepFor(world, 50); // one second
    for (BodyId b : {off, trigger}) {
        // 20 m/s for one second gives 20 m along Z, and half a second squared of gravity brings
        // the height to about 5.1.
        EXPECT_NEAR(world.GetBodyPose(b).position.z, 20.0f, 0.5f);
        EXPECT_NEAR(world.GetBodyPose(b).position.y, 10.0f - 0.5f * 9.81f, 0.5f) << "falls as a solid body would";
    }
    EXPECT_NEAR(world.GetBodyPose(floating).position.y, 10.0f, 1e-3f);
    EXPECT_NEAR(world.GetBodyPose(floating).position.z, 20.0f, 0.5f);
    const Vector3 at = world.GetBodyPose(trigger).position;
    // The trigger policy is passed outright so that the result does not hang on the world's global
    // setting. The ray starts 5 m above the body and looks 10 m down, straight through its
    // expected place.
    EXPECT_TRUE(world.Raycast(at + Vector3{0, 5, 0}, {0, -1, 0}, 10.0f, ~0u, QueryTriggerInteraction::Collide))
        << "the trigger went along";
    world.SetColliderEnabled(offCollider, true);
    // Compared across a single step, since turning the collider back on must not stop the motion
    // the body already has.
    const float y = world.GetBodyPose(off).position.y;
    world.Step(0.02f);
    EXPECT_LT(world.GetBodyPose(off).position.y, y) << "and goes on falling once its collider is back";
}

TEST(PhysicsBodies, DroppedBodyLandsOnTheTerrainAndSleeps) {
    PhysicsWorld world;
    TerrainData terrain(33, {20, 10, 20});
    // Heights are fractions of the terrain's vertical size: 0.1 of 10 gives the 1 m surface.
    std::vector<float> h(33 * 33, 0.1f); // 1 m above the terrain origin
    terrain.SetHeights(h);
    ColliderDef ground;
    ground.shape.type = ShapeType::Heightfield;
    ground.shape.terrain = &terrain;
    // The terrain's 20 m extend from its corner, so this offset centres it under the box.
    ground.pose.position = {-10, 0, -10};
    const ColliderId terrainId = world.CreateCollider(ground);
    const BodyId box = DynamicBody(world, {0, 6, 0});
    const ColliderId boxId = world.CreateCollider(Box({0, 0, 0}, {0.25f, 0.25f, 0.25f}, 0, false, box));
    // The spin makes the box land tilted, so it has to tumble and settle before it can sleep.
    world.SetAngularVelocity(box, {3, 1, 2});
    bool began = false;
    float impactSpeed = 0;
    int steps = 0;
    // Runs until the box sleeps, with 600 steps or 12 seconds as the cap, so a box that never
    // settles fails the check below instead of looping for ever.
    for (; steps < 600 && !world.IsSleeping(box); ++steps) {
        world.Step(0.02f);
        for (const ContactEvent& e : world.contactEvents())
            if (e.phase == EventPhase::Begin && !began) {
                // Records the first touch alone. Later bounces may begin new contacts at lower
                // speeds and would spoil the impact speed.
                began = true;
                // Which of the two colliders comes first in the event is left open, so both orders
                // pass.
                EXPECT_TRUE((e.a == boxId && e.b == terrainId) || (e.a == terrainId && e.b == boxId));
                EXPECT_FALSE(e.contacts.empty());
                impactSpeed = e.relativeVelocity.Magnitude();
            }
    }
    EXPECT_TRUE(world.IsSleeping(box)) << "still awake after " << steps << " steps";
    EXPECT_TRUE(began);
    EXPECT_GT(impactSpeed, 5.0f); // about 9 m/s after a 4.75 m fall
    // Lying flat, the centre is at 1 + 0.25 = 1.25. The range leaves room for settling but fails
    // if the box sank in or hung in the air.
    EXPECT_GT(world.GetBodyPose(box).position.y, 1.0f);
    EXPECT_LT(world.GetBodyPose(box).position.y, 1.5f);
}

// Static colliders stay out of the per-step passes over objects: bodies,
// moves, removals and queries must still meet them as before.
TEST(PhysicsBodies, StaticCollidersAmongThousandsStillStopMoveAndLeave) {
    PhysicsWorld world;
    // Fills a grid 50 wide and 40 deep from x 100 on, far from the floor, so these boxes add
    // numbers without touching anything below.
    for (int i = 0; i < 2000; ++i)
        world.CreateCollider(
            Box({100.0f + static_cast<float>(i % 50) * 2, 0, static_cast<float>(i / 50) * 2}, {0.5f, 0.5f, 0.5f}));
    const ColliderId floor = world.CreateCollider(Box({0, -0.5f, 0}, {5, 0.5f, 5}));
    const BodyId crate = DynamicBody(world, {0, 2, 0});
    world.CreateCollider(Box({0, 0, 0}, {0.25f, 0.25f, 0.25f}, 0, false, crate));
    bool landed = false;
    for (int i = 0; i < 400 && !world.IsSleeping(crate); ++i) {
        world.Step(0.02f);
        for (const ContactEvent& e : world.contactEvents())
            landed = landed || (e.phase == EventPhase::Begin && (e.a == floor || e.b == floor));
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(world.IsSleeping(crate));
    // The floor's top is at y 0, so the crate rests with its centre at its half height.
    EXPECT_NEAR(world.GetBodyPose(crate).position.y, 0.25f, 0.05f);
    // The probe box lies wholly inside the floor, below the crate, so the floor is the one hit to
    // expect.
    ASSERT_EQ(world.OverlapBox({0, -0.5f, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::Identity()).size(), 1u);

    // A wall moved into a flying ball's path stops it; one removed from it lets it pass.
    const BodyId ball = DynamicBody(world, {0, 3, 0}, 1.0f, false);
    world.CreateCollider(Sphere(0.25f, ball));
    // The wall starts far behind the ball and the other box stands in its way. Their roles change
    // after the two steps, which first let the world run with both in their old places.
    const ColliderId wall = world.CreateCollider(Box({0, 3, -20}, {2, 2, 0.25f}));
    const ColliderId gone = world.CreateCollider(Box({0, 3, 2}, {2, 2, 0.25f}));
    StepFor(world, 2);
    world.SetColliderPose(wall, {{0, 3, 4}, Quaternion::Identity()});
    world.DestroyCollider(gone);
    // At 5 m/s the 60 steps would carry the ball 6 m. The moved wall's near face is at z 3.75,
    // which stops the centre near 3.5; the removed one would have held it near 1.5.
    world.SetVelocity(ball, {0, 0, 5});
    bool hitWall = false;
    for (int i = 0; i < 60; ++i) {
        world.Step(0.02f);
        for (const ContactEvent& e : world.contactEvents()) hitWall = hitWall || e.a == wall || e.b == wall;
    }
    EXPECT_TRUE(hitWall);
    EXPECT_GT(world.GetBodyPose(ball).position.z, 2.5f) << "through where the removed wall stood";
    EXPECT_LT(world.GetBodyPose(ball).position.z, 3.8f) << "stopped by the moved wall";
    // The sweep runs from z 10 to -10 at x 1.5, beside the ball and across the wall's new place at
    // z 4. The wall's old place at z -20 lies beyond its end, so a hit proves that sweeps see the
    // move.
    ColliderDef probe = Sphere(0.2f, {}, {1.5f, 3, 10});
    const std::optional<SweepHit> sweep = world.SweepCollider(world.CreateCollider(probe, true), {1.5f, 3, -10});
    ASSERT_TRUE(sweep.has_value());
    EXPECT_EQ(sweep->collider, wall);
}

TEST(PhysicsEvents, TriggerReportsEnterAndExitOnceWhenABodyPassesThrough) {
    PhysicsWorld world;
    const ColliderId gate = world.CreateCollider(Box({3, 0, 0}, {0.5f, 2, 2}, 0, true));
    const BodyId ball = DynamicBody(world, {0, 0, 0}, 1.0f, false);
    const ColliderId ballId = world.CreateCollider(Sphere(0.3f, ball));
    // The ball moves 0.1 m a step. With radius 0.3 it touches the gate, x 2.5 to 3.5, from about
    // 2.2 to 3.8, well within the 100 steps.
    world.SetVelocity(ball, {5, 0, 0});
    int enters = 0, exits = 0, enterStep = -1, exitStep = -1;
    for (int i = 0; i < 100; ++i) {
        world.Step(0.02f);
        for (const TriggerEvent& e : world.triggerEvents()) {
            EXPECT_EQ(e.trigger, gate);
            EXPECT_EQ(e.other, ballId);
            // Counting over the whole run catches an event that is repeated in later steps as well
            // as one that never comes.
            if (e.phase == EventPhase::Begin) ++enters, enterStep = i;
            if (e.phase == EventPhase::End) ++exits, exitStep = i;
        }
        EXPECT_TRUE(world.contactEvents().empty()) << "a trigger never collides";
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_LT(enterStep, exitStep);
    // Two seconds at 5 m/s is 10 m; a gate that pushed back would leave the ball short of 9.
    EXPECT_GT(world.GetBodyPose(ball).position.x, 9.0f) << "the trigger did not slow the ball";
}

// A trigger whose layer meets none sleeps out of the simulation, yet queries
// find it and it reports again once its layer meets the other's.
TEST(PhysicsFiltering, TriggerOfALayerThatMeetsNothingIsFoundButSilentUntilItsLayerMeetsAgain) {
    PhysicsWorld world;
    constexpr int kLone = 5;
    // The loop includes the layer itself, so the layer is cut off from its own kind too.
    for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) world.SetLayerCollision(kLone, layer, false);
    const ColliderId lone = world.CreateCollider(Box({3, 0, 0}, {0.5f, 2, 2}, kLone, true));
    const ColliderId later = world.CreateCollider(Box({8, 0, 0}, {0.5f, 2, 2}, 0, true));
    // Created on layer 0 and then moved, so this gate reaches the silent layer by a change and not
    // by its definition.
    world.SetColliderLayer(later, kLone);
    const BodyId ball = DynamicBody(world, {0, 0, 0}, 1.0f, false);
    world.CreateCollider(Sphere(0.3f, ball));
    world.SetVelocity(ball, {5, 0, 0});

    // The collision matrix must not filter queries, which go by mask alone. The mask covers both
    // gates, but the small sphere at x 3 reaches just the first.
    const auto found = world.OverlapSphere({3, 0, 0}, 0.1f, 1u << kLone, QueryTriggerInteraction::Collide);
    EXPECT_EQ(found, std::vector<ColliderId>{lone});
    // Steps the world and gathers the triggers that reported a Begin. Each call carries on from
    // where the ball was left.
    auto entered = [&](int steps) {
        std::set<std::uint32_t> out;
        for (int i = 0; i < steps; ++i) {
            world.Step(0.02f);
            for (const TriggerEvent& e : world.triggerEvents())
                if (e.phase == EventPhase::Begin) out.insert(e.trigger.index);
        }
        return out;
    };
    // 40 steps take the ball from x 0 to 4, past the first gate's far face at 3.5 plus its own
    // radius.
    EXPECT_TRUE(entered(40).empty()) << "the ball passed the first gate unreported";
    // From x 4 the next 40 steps reach 8, and the second gate is touched at about 7.2. The first
    // gate is already behind, so it must not appear in the set.
    world.SetLayerCollision(kLone, 0, true);
    EXPECT_EQ(entered(40), std::set<std::uint32_t>{later.index}) << "the moved gate reports once its layer meets";
}

TEST(PhysicsFiltering, IgnoredPairsAndLayerMatrixLetBodiesFallThrough) {
    struct Case {
        const char* name;
        bool ignorePair;
        bool splitLayers;
        bool fallsThrough;
    };
    const Case cases[] = {{"nothing ignored", false, false, false},
                          {"pair ignored", true, false, true},
                          {"layers apart", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        // Floor and ball are on separate layers from the start, so the layer case can part them
        // without touching other colliders.
        const ColliderId floor = world.CreateCollider(Box({0, -0.5f, 0}, {5, 0.5f, 5}, 2));
        const BodyId ball = DynamicBody(world, {0, 0.5f, 0});
        ColliderDef s = Sphere(0.5f, ball);
        s.layer = 1;
        const ColliderId ballId = world.CreateCollider(s);
        StepFor(world, 25); // resting: the broadphase pair already exists
        if (c.ignorePair) world.IgnoreCollision(ballId, floor);
        if (c.splitLayers) world.SetLayerCollision(1, 2, false);
        // This query is about the pair alone: with the layers split it must still say false,
        // although the two no longer collide.
        EXPECT_EQ(world.IsIgnoringCollision(ballId, floor), c.ignorePair);
        StepFor(world, 50);
        // One second of free fall is about 4.9 m, so a ball let through is far below -1 while a
        // held one stays near 0.5.
        EXPECT_EQ(world.GetBodyPose(ball).position.y < -1.0f, c.fallsThrough);
    }
}

TEST(PhysicsJointsTest, HingeHoldsABodyToTheWorldAndBreaksPastItsLimit) {
    PhysicsWorld world;
    const BodyId bob = DynamicBody(world, {2, 0, 0});
    world.CreateCollider(Sphere(0.2f, bob));
    JointDef hinge;
    hinge.type = JointType::Hinge;
    hinge.bodyA = bob;
    // Only bodyA is set, so the other end is fixed to the world. The bob must then circle the
    // origin at its starting distance of 2, whatever its angle.
    hinge.anchor = {-2, 0, 0}; // the world origin, in the bob's space
    hinge.axis = {0, 0, 1};
    const JointId j = world.CreateJoint(hinge);
    ASSERT_TRUE(j);
    StepFor(world, 100);
    EXPECT_NEAR(world.GetBodyPose(bob).position.Magnitude(), 2.0f, 0.05f);
    EXPECT_LT(world.GetBodyPose(bob).position.y, -0.5f) << "it swings down";
    EXPECT_FALSE(world.IsJointBroken(j));

    const BodyId weak = DynamicBody(world, {10, 0, 0}, 5.0f);
    world.CreateCollider(Sphere(0.2f, weak));
    JointDef cone;
    cone.type = JointType::ConeTwist;
    cone.bodyA = weak;
    // The joint carries 5 kg, about 49 N of weight, so a limit this small must give way within the
    // few steps that follow.
    cone.breakForce = 0.01f;
    const JointId brittle = world.CreateJoint(cone);
    StepFor(world, 10);
    EXPECT_TRUE(world.IsJointBroken(brittle));
}

TEST(PhysicsHandles, StaleHandlesAndBadDefinitionsAreRefusedWithALog) {
    PhysicsWorld world;
    // Opened ahead of the bad calls so that the count at the end covers them.
    LogCapture log;
    const BodyId b = DynamicBody(world, {0, 0, 0});
    const ColliderId c = world.CreateCollider(Sphere(0.5f, b));
    world.DestroyBody(b);
    EXPECT_FALSE(world.IsValid(b));
    EXPECT_FALSE(world.IsValid(c)) << "a body takes its colliders with it";
    const BodyId reused = DynamicBody(world, {0, 0, 0});
    // The slot is handed out again at the same index, so the index alone cannot tell old from new.
    // The stale handle must still be refused, or the velocity set through it would reach the new
    // body.
    EXPECT_EQ(reused.index, b.index);
    EXPECT_FALSE(world.IsValid(b)) << "the old handle does not reach the new body";
    world.SetVelocity(b, {1, 0, 0});
    EXPECT_EQ(world.GetVelocity(reused).x, 0.0f);

    // Layers are bits of a 32-bit mask, so 31 is the highest and 32 is refused.
    EXPECT_FALSE(world.CreateCollider(Box({0, 0, 0}, {1, 1, 1}, 32)));
    // No thickness along X. A box needs a positive half extent on each axis.
    EXPECT_FALSE(world.CreateCollider(Box({0, 0, 0}, {0, 1, 1})));
    ColliderDef mesh;
    mesh.shape.type = ShapeType::Mesh;
    mesh.shape.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 7 points past the two vertices given.
    mesh.shape.indices = {0, 1, 7};
    EXPECT_FALSE(world.CreateCollider(mesh));
    BodyDef heavy;
    heavy.mass = -1;
    EXPECT_FALSE(world.CreateBody(heavy));
    world.Step(-1.0f);
    world.AddForce(reused, {NAN, 0, 0});
    // An exact total for the whole test, so a bad call added above can change it.
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    // The first collider went with its body and the rest were refused, so none may be left half
    // made.
    EXPECT_EQ(world.colliderCount(), 0u);
}
