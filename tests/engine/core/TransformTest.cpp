/*
 * Tests how transforms combine position, rotation and scale through a parent, how reparenting and
 * sibling order behave, and when the change stamp moves. The fixture holds references to a parent
 * and a child living in the loop's world. Pose tests set one value and read it back in another
 * space with a small tolerance. Stamp tests note the number, act and compare exactly, since a
 * stamp is an identity and not a measure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"

using namespace Engine;

namespace {

// Compares axis by axis, because rotations leave small rounding errors that an exact comparison
// would trip over.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Transforms : ::testing::Test {
    HeadlessLoop loop;
    Transform& parent = GameObject::Create("parent")->transform();
    Transform& child = GameObject::Create("child", &parent)->transform();
};

} // namespace

TEST_F(Transforms, WorldValuesComposeThroughTheParent) {
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0), then moved
    // by 10 to (12, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), Vector3::Right());
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    // Directions take the rotation but not the scale: the result has length 1, not 2.
    ExpectNear(parent.TransformDirection(Vector3::Forward()), Vector3::Right());
    ExpectNear(parent.InverseTransformDirection(Vector3::Right()), Vector3::Forward());

    child.SetPosition({10, 5, 0});
    // World (10, 5, 0) less the parent's position is (0, 5, 0). The turn about Y leaves it alone,
    // and scale 2 halves it to 2.5.
    ExpectNear(child.localPosition(), {0, 2.5f, 0});
    child.SetEulerAngles({0, 180, 0});
    // A world yaw of 180 less the parent's 90 leaves 90. The tolerance is wider because these are
    // degrees.
    ExpectNear(child.localEulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST_F(Transforms, SetParentKeepsWorldPoseOrLocalValues) {
    parent.SetPosition({0, 10, 0});
    Transform& other = GameObject::Create("other")->transform();
    other.SetPosition({1, 1, 1});
    // True keeps the world pose, so the local y becomes 1 - 10 = -9.
    other.SetParent(&parent, true);
    ExpectNear(other.position(), {1, 1, 1});
    ExpectNear(other.localPosition(), {1, -9, 1});
    // False keeps the local values instead, so (1, -9, 1) is now read as a world position.
    other.SetParent(nullptr, false);
    ExpectNear(other.position(), {1, -9, 1});
}

TEST_F(Transforms, SiblingOrderLookAtRotateTranslate) {
    Transform& second = GameObject::Create("second", &parent)->transform();
    EXPECT_EQ(child.GetSiblingIndex(), 0);
    // Moving second to the front pushes child from 0 to 1.
    second.SetSiblingIndex(0);
    EXPECT_EQ(parent.GetChild(0), &second);
    EXPECT_EQ(child.GetSiblingIndex(), 1);

    parent.LookAt({5, 0, 0});
    ExpectNear(parent.forward(), Vector3::Right());
    // Adds to the current rotation: another quarter turn about Y takes forward from +X to -Z.
    parent.Rotate({0, 90, 0});
    ExpectNear(parent.forward(), Vector3::Back());
    parent.SetPosition(Vector3::Zero());
    // Without a space argument the move follows the transform's own axes. Forward is -Z here, so 2
    // ahead ends at z = -2, and the world-space move below brings it back to 0.
    parent.Translate({0, 0, 2});
    ExpectNear(parent.position(), {0, 0, -2});
    parent.Translate({0, 0, 2}, Space::World);
    ExpectNear(parent.position(), {0, 0, 0});
}

// A cache keyed by the stamp must see every way a world pose changes, through
// the parent too, and must not be fooled by reading or by a sibling moving.
TEST_F(Transforms, ChangeStampMovesWithEveryWorldPoseChange) {
    Transform& other = GameObject::Create("other")->transform();
    // The entries run in order on the same objects, each starting from what the last one left.
    // When adding or reordering, make sure an entry really changes something, as setting a value
    // already held keeps the stamp.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"own position",
         [&] {
             child.SetPosition({1, 2, 3});
         }},
        {"own local position",
         [&] {
             child.SetLocalPosition({0, 1, 0});
         }},
        {"own rotation", [&] { child.SetRotation(Quaternion::Euler(0, 30, 0)); }},
        {"own local euler",
         [&] {
             child.SetLocalEulerAngles({10, 0, 0});
         }},
        {"own scale",
         [&] {
             child.SetLocalScale({2, 2, 2});
         }},
        {"rotate in place",
         [&] {
             child.Rotate({0, 5, 0});
         }},
        {"translate",
         [&] {
             child.Translate({0, 0, 1});
         }},
        {"parent moves",
         [&] {
             parent.SetPosition({5, 0, 0});
         }},
        {"parent turns in place",
         [&] {
             // Child's local values stay the same here; its stamp must move because its world pose
             // did.
             parent.Rotate({0, 1, 0});
         }},
        {"parent scales",
         [&] {
             parent.SetLocalScale({3, 3, 3});
         }},
        {"new parent", [&] { child.SetParent(&other, false); }},
        {"back to a root", [&] { child.SetParent(nullptr); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = child.changeStamp();
        change();
        EXPECT_NE(child.changeStamp(), before) << what;
    }
    const std::uint64_t settled = child.changeStamp();
    (void)child.position();
    // Child was made a root by the last change, so other is no longer its ancestor.
    other.SetPosition({9, 9, 9});
    EXPECT_EQ(child.changeStamp(), settled) << "reads and unrelated moves keep the stamp";
    child.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 40, 0));
    EXPECT_NE(child.changeStamp(), settled) << "both at once";
    ExpectNear(child.position(), {1, 2, 3});
    ExpectNear(child.forward(), Quaternion::Euler(0, 40, 0) * Vector3::Forward());
}

// Setting what a transform already holds is no change: its subtree's caches stay valid.
TEST_F(Transforms, SettingTheSameValuesKeepsTheStamps) {
    parent.SetPositionAndRotation({1, 0, 2}, Quaternion::Euler(0, 30, 0));
    child.SetLocalPositionAndRotation({0, 1, 0}, Quaternion::Euler(10, 0, 0));
    // Taken from the child, so that the parent's setters below are checked for passing no false
    // change down.
    const std::uint64_t settled = child.changeStamp();
    const std::pair<const char*, std::function<void()>> same[] = {
        {"parent's position and rotation",
         [&] {
             // The rotation goes back in just as it was read, and must be recognised as the one
             // already held.
             parent.SetPositionAndRotation({1, 0, 2}, parent.rotation());
         }},
        {"parent's local scale", [&] { parent.SetLocalScale(parent.localScale()); }},
        {"own local pose",
         [&] {
             // The quaternion is built anew from the same angles, so the comparison has to be by
             // value.
             child.SetLocalPositionAndRotation({0, 1, 0}, Quaternion::Euler(10, 0, 0));
         }},
        {"own local position", [&] { child.SetLocalPosition(child.localPosition()); }},
        {"own local rotation", [&] { child.SetLocalRotation(child.localRotation()); }},
    };
    for (const auto& [what, set] : same) {
        set();
        EXPECT_EQ(child.changeStamp(), settled) << what;
    }
    // Position is the same and the yaw goes from 0 to 1 degree, so a check of the position alone
    // would miss it.
    child.SetLocalPositionAndRotation({0, 1, 0}, Quaternion::Euler(10, 1, 0));
    EXPECT_NE(child.changeStamp(), settled) << "a rotation alone changed";
}

TEST_F(Transforms, ChangeStampsAreNeverShared) {
    // The copy starts with the same local values as its source. A differing stamp lets a cache
    // keyed by the stamp alone tell the two apart.
    Transform& copy = GameObject::Instantiate(child.gameObject())->transform();
    EXPECT_NE(copy.changeStamp(), child.changeStamp());
    EXPECT_NE(parent.changeStamp(), child.changeStamp());
}
