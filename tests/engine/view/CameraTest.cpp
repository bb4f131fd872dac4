// Cameras answer screen and world questions with the same matrices the
// renderer draws with, so a point projected here is where it is seen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Transform.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

using namespace Engine;

namespace {

// Compares per component so that a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public ::testing::Test {
protected:
    HeadlessLoop loop;
    Camera* camera = nullptr;
    void SetUp() override {
        // An 800 x 600 screen puts the centre at (400, 300), the numbers the tests below rely on.
        Screen::SetSize(800, 600);
        GameObject* o = GameObject::Create("Camera");
        camera = o->AddComponent<Camera>();
    }
    // The screen size is static and outlives the fixture, so it is put back for tests that run
    // later in the same process.
    void TearDown() override { Screen::SetSize(1280, 720); }
};

TEST_F(CameraTest, ProjectsWithTheEngineAxes) {
    // +Z is ahead (centre), +X right, +Y up; z of a screen point is the distance ahead.
    const Vector3 ahead = camera->WorldToScreenPoint({0, 0, 10});
    ExpectNear(ahead, {400, 300, 10}, 1e-3f, "ahead");
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 400.0f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 300.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera reads as negative depth";
    // The top edge of the view is half the vertical field of view above the axis.
    const float topY = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    // The 30 degrees are half of a 60 degree field of view, which the camera has by default. At
    // distance 10 the edge is about 5.77 up and must land on the top row of the screen.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, topY, 10}).y, 600.0f, 0.05f);
}

TEST_F(CameraTest, ScreenRaysAndWorldPointsInvertProjection) {
    struct Pose {
        Vector3 position;
        Vector3 euler;
        ViewportRect rect;
        float fov;
    };
    // The poses turn, move and narrow the camera one after another on the same object, so each one
    // sets the full state it depends on.
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {}, 60.0f},
        {{3, 2, -7}, {20, 130, 0}, {}, 75.0f},
        {{-1, 5, 4}, {-35, -60, 10}, {0.5f, 0.0f, 0.5f, 1.0f}, 40.0f}, // right half of a split screen
    };
    const Vector3 targets[] = {{0, 0, 10}, {4, -2, 12}, {-6, 3, 30}};
    for (const Pose& pose : poses) {
        camera->transform().SetPosition(pose.position);
        camera->transform().SetEulerAngles(pose.euler);
        camera->rect = pose.rect;
        camera->fieldOfView = pose.fov;
        for (Vector3 local : targets) {
            // Targets are given in camera space and then moved to the world, which keeps them in
            // front of the camera in every pose.
            const Vector3 world = camera->transform().TransformPoint(local);
            const Vector3 screen = camera->WorldToScreenPoint(world);
            // The z of the screen point carries the distance ahead, and the way back needs it to
            // pick one point along the ray.
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f, "screen to world");
            const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            // The ray has no depth to compare, so only directions are checked: two unit vectors
            // whose dot product is 1 point the same way.
            const Vector3 toWorld = (world - ray.origin).Normalized();
            EXPECT_NEAR(Vector3::Dot(toWorld, ray.direction), 1.0f, 1e-4f) << "the ray passes through the point";
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-4f);
        }
        // Screen points land inside this camera's part of the screen.
        const Vector3 centre = camera->WorldToScreenPoint(camera->transform().TransformPoint({0, 0, 10}));
        // For the right half of the screen this is (0.5 + 0.25) * 800 = 600.
        EXPECT_NEAR(centre.x, (pose.rect.x + pose.rect.width * 0.5f) * 800.0f, 0.05f);
    }
}

TEST_F(CameraTest, BrokenClipPlanesStillGiveFiniteAnswers) {
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = -5.0f;
    // A zero field of view has a tangent of 0, and a far plane behind the near one reverses the
    // depth range. Used as they are, such values can end in a division by zero, so the results
    // need only be finite here.
    camera->fieldOfView = 0.0f;
    const Vector3 p = camera->WorldToScreenPoint({1, 1, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    const Ray r = camera->ScreenPointToRay({10, 10});
    EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y) && std::isfinite(r.direction.z));
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndDrawOrderFollowsDepth) {
    GameObject* overlay = GameObject::Create("Overlay");
    Camera* hands = overlay->AddComponent<Camera>();
    hands->depth = 1.0f;
    GameObject* mainObject = GameObject::Create("Main");
    mainObject->SetTag("MainCamera");
    Camera* tagged = mainObject->AddComponent<Camera>();
    // The tagged camera gets the lowest depth, so being drawn first and being the main camera are
    // told apart: the tag decides main, depth decides only the order.
    tagged->depth = -1.0f;
    EXPECT_EQ(Camera::main(), tagged);
    const std::vector<Camera*> order = Camera::AllInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), tagged);
    EXPECT_EQ(order.back(), hands);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera) << "without the tagged camera the first enabled one leads";
    // A disabled camera also leaves the draw order.
    EXPECT_EQ(Camera::AllInDrawOrder().size(), 2u);
}

TEST(Matrix4x4Test, RotationAgreesWithQuaternionAndInverseUndoes) {
    const Quaternion q = Quaternion::Euler(30, 70, -15);
    const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, q, {2, 0.5f, 1.5f});
    const Vector3 p{0.3f, -4, 2};
    // Rotating through the matrix and through the quaternion must agree, or objects would be drawn
    // turned differently from how game code sees them.
    ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(p), q * p, 1e-5f, "rotation");
    // The uneven scale matters: with it, transposing the rotation part would not be a correct
    // inverse.
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f, "inverse");
    // Zero scale on y flattens space, so no true inverse exists. The tolerance of 0 demands that
    // the point comes back exactly unchanged.
    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    ExpectNear(singular.Inverse().MultiplyPoint3x4(p), p, 0.0f, "a singular matrix inverts to the identity");
}

} // namespace
