/*
 * Drives the character motor directly against a physics world, without components or a loop. Each
 * Move takes a displacement and the frame time and hands back contact flags; the tests then read
 * the position, the velocity, the grounded state and the list of hits. Tests that walk first make
 * a small downward move, because the starting pose floats just above the floor. Slope and step
 * cases build a world of their own per case, so that obstacles do not pile up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/math/Mathf.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/terrain/TerrainData.h"

using namespace Engine;

namespace {

ColliderDef Box(Vector3 centre, Vector3 half) {
    ColliderDef d;
    d.shape.type = ShapeType::Box;
    d.shape.halfExtents = half;
    d.pose.position = centre;
    return d;
}

// A floor whose top is y = 0, and a capsule (height 2, radius 0.5) standing on it at the origin.
struct Ground : ::testing::Test {
    PhysicsWorld world;
    ColliderId floor = world.CreateCollider(Box({0, -0.5f, 0}, {50, 0.5f, 50}));

    CharacterMotorDef Standing(float stepOffset = 0.3f) {
        CharacterMotorDef d;
        // The centre at 1.05 with half the height of 2 leaves the feet at 0.05, just clear of the
        // floor.
        d.position = {0, 1.05f, 0};
        d.stepOffset = stepOffset;
        return d;
    }
    // Walks along +Z at 4 m/s, held down by 1 m/s as a grounded walker is.
    static void Walk(CharacterMotor& m, float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += dt) m.Move(Vector3(0, -1, 4) * dt, dt);
    }
    static float Feet(const CharacterMotor& m) { return m.position().y - m.height() * 0.5f; }
};

} // namespace

TEST_F(Ground, BelowFlagOnlyWhileTouchingGround) {
    CharacterMotor m(world, Standing());
    EXPECT_EQ(m.Move({0, -0.1f, 0}, 0.02f), static_cast<unsigned>(CollisionBelow));
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(Feet(m), 0.0f, 0.05f);
    ASSERT_FALSE(m.hits().empty());
    EXPECT_EQ(m.hits().back().collider, floor);
    EXPECT_NEAR(m.hits().back().normal.y, 1.0f, 1e-3f);

    m.SetPosition({0, 5, 0});
    EXPECT_EQ(m.Move({0, -0.1f, 0}, 0.02f) & CollisionBelow, 0u) << "in the air";
    EXPECT_FALSE(m.isGrounded());
    // Velocity is the distance covered over the frame time: -0.1 / 0.02 = -5 m/s.
    EXPECT_NEAR(m.velocity().y, -5.0f, 1e-3f);
    EXPECT_EQ(m.Move({0, 0.1f, 0}, 0.02f) & CollisionBelow, 0u);
}

TEST_F(Ground, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30, true}, Case{50, false}}) {
        SCOPED_TRACE(c.degrees);
        PhysicsWorld w;
        w.CreateCollider(Box({0, -0.5f, 0}, {50, 0.5f, 50}));
        // A ramp rising along +Z from its foot at z = 2.
        const float rise = std::tan(c.degrees * Mathf::Deg2Rad) * 20.0f;
        ColliderDef ramp;
        ramp.shape.type = ShapeType::Mesh;
        ramp.shape.vertices = {{-5, 0, 2}, {5, 0, 2}, {-5, rise, 22}, {5, rise, 22}};
        // Both triangles wind the same way: the cross product of their first two edges points up
        // and back towards the walker.
        ramp.shape.indices = {0, 2, 1, 1, 2, 3};
        w.CreateCollider(ramp);
        CharacterMotor m(w, Standing());
        m.Move({0, -0.1f, 0}, 0.02f);
        Walk(m, 2.0f);
        if (c.climbs) {
            const float expected = std::tan(c.degrees * Mathf::Deg2Rad) * (m.position().z - 2.0f);
            EXPECT_GT(m.position().z, 6.0f);
            // A round bottom of radius 0.5 on a 30 degree slope sits 0.5 / cos(30) - 0.5 = 0.08 m
            // above the ramp point under its centre, so the feet are not expected exactly on it.
            EXPECT_NEAR(Feet(m), expected, 0.35f) << "feet follow the ramp";
            EXPECT_TRUE(m.isGrounded());
        } else {
            EXPECT_LT(Feet(m), 0.3f) << "no higher than a step";
            EXPECT_LT(m.position().z, 2.5f);
        }
    }
}

TEST_F(Ground, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float stepHeight, stepOffset;
        bool climbs;
    };
    // A step under the offset, one over it, and a low step with climbing turned off by a zero
    // offset.
    for (const Case c : {Case{0.3f, 0.4f, true}, Case{0.5f, 0.4f, false}, Case{0.3f, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.stepHeight << " with offset " << c.stepOffset);
        PhysicsWorld w;
        w.CreateCollider(Box({0, -0.5f, 0}, {50, 0.5f, 50}));
        const ColliderId step = w.CreateCollider(Box({0, c.stepHeight * 0.5f, 6}, {5, c.stepHeight * 0.5f, 4}));
        CharacterMotor m(w, Standing(c.stepOffset));
        m.Move({0, -0.1f, 0}, 0.02f);
        Walk(m, 1.5f);
        if (c.climbs) {
            EXPECT_NEAR(Feet(m), c.stepHeight, 0.05f);
            EXPECT_GT(m.position().z, 3.0f);
            EXPECT_TRUE(m.isGrounded());
        } else {
            EXPECT_NEAR(Feet(m), 0.0f, 0.05f);
            // The step's face is at z = 6 - 4 = 2 and the radius is 0.5, so a blocked walker halts
            // near 1.5.
            EXPECT_LT(m.position().z, 1.55f);
            EXPECT_TRUE(m.collisionFlags() & CollisionSides);
            bool hitStep = false;
            for (const ControllerHit& h : m.hits()) hitStep = hitStep || h.collider == step;
            EXPECT_TRUE(hitStep) << "the blocking face is reported";
        }
    }
}

TEST_F(Ground, StopsUnderACeilingAndReportsAbove) {
    world.CreateCollider(Box({0, 3.0f, 0}, {5, 0.5f, 5})); // underside at y = 2.5
    CharacterMotor m(world, Standing());
    // The head starts at 2.05, so of the 3 m asked for only 0.45 m is free.
    const unsigned flags = m.Move({0, 3, 0}, 0.1f);
    EXPECT_TRUE(flags & CollisionAbove);
    EXPECT_FALSE(flags & CollisionBelow);
    EXPECT_LE(m.position().y + 1.0f, 2.5f);
    EXPECT_GT(m.position().y + 1.0f, 2.4f);
    EXPECT_LT(m.hits().front().normal.y, -0.9f);
}

TEST_F(Ground, SlidesAlongAWallItWalksIntoAtAnAngle) {
    const ColliderId wall = world.CreateCollider(Box({0, 1, 3}, {10, 1, 0.25f}));
    CharacterMotor m(world, Standing());
    m.Move({0, -0.1f, 0}, 0.02f);
    // 60 moves ask for 4 m along each axis; the wall, whose near face is at 3 - 0.25 = 2.75, may
    // take away the Z part but not the X part.
    for (int i = 0; i < 60; ++i) m.Move(Vector3(1, -0.2f, 1) * (4.0f / 60.0f), 1.0f / 60.0f);
    EXPECT_LT(m.position().z, 2.75f - 0.5f + 0.01f) << "held off the wall by its radius";
    EXPECT_GT(m.position().x, 3.0f) << "kept moving along it";
    bool reported = false;
    for (const ControllerHit& h : m.hits())
        if (h.collider == wall) reported = std::abs(h.normal.z + 1.0f) < 1e-3f;
    EXPECT_TRUE(reported);
}

TEST(CharacterOnTerrain, DoesNotTunnelThroughTheTerrainAtLongFrames) {
    PhysicsWorld world;
    TerrainData terrain(65, {64, 8, 64});
    std::vector<float> h(65 * 65);
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x) h[z * 65 + x] = 0.5f + 0.3f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
    terrain.SetHeights(h);
    ColliderDef ground;
    ground.shape.type = ShapeType::Heightfield;
    ground.shape.terrain = &terrain;
    world.CreateCollider(ground);
    CharacterMotorDef d;
    d.position = {20, 60, 20};
    CharacterMotor m(world, d);
    const float dt = 0.1f;
    float vy = 0.0f;
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
        // Each frame adds 2 m/s, so from 60 m up the last moves before landing cover over 4 m,
        // more than twice the capsule's height; a check of the end position alone would come too
        // late.
        vy -= 20.0f * dt; // hard gravity: up to 20 m per frame before landing
        const unsigned flags = m.Move(Vector3(2.0f, vy, 1.0f) * dt, dt);
        if (flags & CollisionBelow) {
            landed = true;
            // Resetting the speed stops gravity from building up while the capsule stands; the
            // next frame presses down by 3 m/s * 0.1 s = 0.3 m.
            vy = -1.0f;
        }
        const Vector3 p = m.position();
        ASSERT_GE(p.y - 1.0f, terrain.GetInterpolatedHeight(p.x, p.z) - 0.1f) << "below the surface at frame " << i;
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(m.isGrounded());
}
