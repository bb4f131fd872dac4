// Which instances a view keeps: whole cells out of the frustum go, each
// instance keeps to its draw range across the ground, and one batch per mesh
// and material holds what is left.
#include <gtest/gtest.h>

#include <limits>

#include "engine/view/MeshFactory.h"
#include "render/Frustum.h"
#include "render/InstanceBatches.h"

using namespace Engine;

namespace {

constexpr float kForever = std::numeric_limits<float>::infinity();

// From the origin along +Z, 60 degrees high, 4:3, 0.3 to 200 m.
Matrix4x4 ViewAlongZ() { return Matrix4x4::Perspective(60.0f, 4.0f / 3.0f, 0.3f, 200.0f) * Matrix4x4::Identity(); }

TEST(FrustumTest, KeepsBoxesThatReachTheViewAndDropsTheRest) {
    const Render::Frustum frustum(ViewAlongZ());
    struct Case {
        const char* what;
        Vector3 centre, extents;
        bool seen;
    } cases[] = {
        {"ahead", {0, 0, 20}, {1, 1, 1}, true},
        {"behind", {0, 0, -20}, {1, 1, 1}, false},
        {"past the far plane", {0, 0, 260}, {1, 1, 1}, false},
        {"straddling the far plane", {0, 0, 200}, {1, 1, 5}, true},
        {"far out to the left", {-100, 0, 20}, {1, 1, 1}, false},
        {"big enough to reach in from the left", {-100, 0, 20}, {90, 1, 1}, true},
        {"around the eye", {0, 0, 0}, {2, 2, 2}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.SeesBox(c.centre, c.extents), c.seen) << c.what;
}

class Batches : public ::testing::Test {
protected:
    Render::InstanceBatches batches;
    MeshPtr box = MeshFactory::Box();
    MeshPtr cone = MeshFactory::Cone();
    MaterialPtr bark = std::make_shared<Material>();
    MaterialPtr leaves = std::make_shared<Material>();
    Render::Frustum frustum{ViewAlongZ()};

    void Add(const MeshPtr& mesh, const MaterialPtr& material, Vector3 at, float from = 0.0f, float to = kForever) {
        batches.Add(mesh, material, Matrix4x4::Translate(at), from, to);
    }
    // Instances per batch, in batch order.
    std::vector<int> Counts(bool cull, Vector3 eye = Vector3::Zero()) {
        std::vector<int> counts;
        for (const Render::InstanceBatch& b : batches.Select(frustum, eye, cull)) counts.push_back(b.count);
        return counts;
    }
};

TEST_F(Batches, OneBatchPerMeshAndMaterialFromTheCellsInView) {
    Add(box, bark, {0, 0, 10});
    Add(box, bark, {3, 0, 12}); // same cell
    Add(box, bark, {0, 0, 90}); // another cell ahead
    Add(box, bark, {0, 0, -50});
    Add(box, leaves, {0, 0, 20});
    Add(cone, bark, {0, 0, 20});
    EXPECT_EQ(Counts(true), (std::vector<int>{3, 1, 1}));
    EXPECT_EQ(batches.cellsSeen(), 4);
    EXPECT_EQ(batches.cellsTested(), 5);
    EXPECT_EQ(Counts(false), (std::vector<int>{4, 1, 1}));
    // The matrices follow the batches: after the four bark boxes, the leaves box.
    ASSERT_EQ(batches.matrices().size(), 6u * 16u);
    EXPECT_FLOAT_EQ(batches.matrices()[4 * 16 + 14], 20.0f);
}

TEST_F(Batches, AnInstanceShowsOnlyWithinItsRangeMeasuredAcrossTheGround) {
    Add(box, bark, {0, 0, 20}, 0.0f, 30.0f);       // near form, in range
    Add(box, bark, {0, 0, 40}, 0.0f, 30.0f);       // near form, too far
    Add(box, leaves, {0, 0, 20}, 30.0f, kForever); // far form, too near
    Add(box, leaves, {0, 0, 40}, 30.0f, kForever); // far form, in range
    Add(cone, bark, {0, 150, 20}, 0.0f, 30.0f);    // high above, yet 20 m across the ground
    EXPECT_EQ(Counts(false), (std::vector<int>{1, 1, 1}));
    // Walking on to 60 m, near and far forms trade places and the cone is out of range.
    EXPECT_EQ(Counts(false, {0, 0, 60}), (std::vector<int>{1, 1}));
    EXPECT_FLOAT_EQ(batches.matrices()[14], 40.0f);
    EXPECT_FLOAT_EQ(batches.matrices()[16 + 14], 20.0f);
}

TEST_F(Batches, AFrameWithoutAGroupReleasesItsMesh) {
    std::weak_ptr<Mesh> watched = cone;
    Add(cone, leaves, {0, 0, 10});
    cone.reset();
    batches.Clear(); // the cone was added last frame: kept
    Add(box, bark, {0, 0, 10});
    EXPECT_EQ(Counts(true), (std::vector<int>{1}));
    EXPECT_FALSE(watched.expired());
    batches.Clear(); // not added this frame: gone
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(Counts(true).empty());
}

} // namespace
