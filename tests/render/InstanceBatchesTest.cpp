// Which instances a view keeps: whole cells out of the frustum go, and one
// batch per mesh and material holds what is left.
#include <gtest/gtest.h>

#include "engine/view/MeshFactory.h"
#include "render/Frustum.h"
#include "render/InstanceBatches.h"

using namespace Engine;

namespace {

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

    void Add(const MeshPtr& mesh, const MaterialPtr& material, Vector3 at) {
        batches.Add(mesh, material, Matrix4x4::Translate(at));
    }
    // Instances per batch, in batch order.
    std::vector<int> Counts() {
        std::vector<int> counts;
        for (const Render::InstanceBatch& b : batches.Select(frustum)) counts.push_back(b.count);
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
    EXPECT_EQ(Counts(), (std::vector<int>{3, 1, 1}));
    EXPECT_EQ(batches.cellsSeen(), 4);
    EXPECT_EQ(batches.cellsTested(), 5);
    // The matrices follow the batches: after the three bark boxes, the leaves box.
    ASSERT_EQ(batches.matrices().size(), 5u * 16u);
    EXPECT_FLOAT_EQ(batches.matrices()[3 * 16 + 14], 20.0f);
}

TEST_F(Batches, AFrameWithoutAGroupReleasesItsMesh) {
    std::weak_ptr<Mesh> watched = cone;
    Add(cone, leaves, {0, 0, 10});
    cone.reset();
    batches.Clear(); // the cone was added last frame: kept
    Add(box, bark, {0, 0, 10});
    EXPECT_EQ(Counts(), (std::vector<int>{1}));
    EXPECT_FALSE(watched.expired());
    batches.Clear(); // not added this frame: gone
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(Counts().empty());
}

} // namespace
