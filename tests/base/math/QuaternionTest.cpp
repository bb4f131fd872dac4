/*
 * Pins the rotation conventions that other code relies on: which way positive angles turn, the
 * range of Euler angles read back, and how look, from-to and slerp rotations act on vectors.
 * Results are compared within a tolerance, either as rotated vectors or as the angle between two
 * rotations.
 */
#include <gtest/gtest.h>

#include "base/math/Quaternion.h"

using Engine::Quaternion;
using Engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation whatever the sign of the quaternion.
void ExpectSameRotation(Quaternion a, Quaternion b) { EXPECT_NEAR(Quaternion::Angle(a, b), 0.0f, 0.05f); }

} // namespace

TEST(Quaternion, AxesFollowTheWorldConvention) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Quaternion, EulerRoundTrips) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {89, 10, 0}, {30, 180, 170}, {0, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        // Different angle triples can describe one rotation, so the rebuilt rotation is compared
        // and not the angles. Each angle must still lie in [0, 360).
        ExpectSameRotation(Quaternion::Euler(back), q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternion, LookAndFromToRotations) {
    Vector3 dir = Vector3(1, 2, 3).Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::Forward(), dir);
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    // Opposite vectors have a zero cross product, which gives no rotation axis, so this half turn
    // needs an axis found some other way.
    ExpectNear(Quaternion::FromToRotation(Vector3::Right(), Vector3::Left()) * Vector3::Right(), Vector3::Left());
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    ExpectSameRotation(half, Quaternion::Euler(0, 45, 0));
}
