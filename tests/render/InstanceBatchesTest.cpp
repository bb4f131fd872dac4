// Which instances a view keeps: whole cells out of the frustum go, and one
// batch per mesh and kind of material holds what is left, each instance
// with its own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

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
    MaterialPtr bark = Look({0.4f, 0.2f, 0.1f}, "");
    MaterialPtr leaves = Look({0.1f, 0.5f, 0.1f}, "");
    MaterialPtr glowing = Look({1, 1, 1}, "", true);
    MaterialPtr painted = Look({1, 1, 1}, "Grass");
    Render::Frustum frustum{ViewAlongZ()};
    std::deque<Render::InstanceBatches::Slot> slots; // owners keep slots in place

    static MaterialPtr Look(Color color, const char* texture, bool unlit = false) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->texture = texture;
        m->unlit = unlit;
        return m;
    }
    Render::InstanceBatches::Slot& Add(const MeshPtr& mesh, const MaterialPtr& material, Vector3 at) {
        Render::InstanceBatches::Slot& slot = slots.emplace_back();
        batches.Place(slot, mesh, material, Matrix4x4::Translate(at));
        return slot;
    }
    // Instances per batch, in batch order.
    std::vector<int> Counts() {
        std::vector<int> counts;
        for (const Render::InstanceBatch& b : batches.Select(frustum)) counts.push_back(b.count);
        return counts;
    }
    // The z of every selected instance, sorted.
    std::vector<float> Depths() {
        batches.Select(frustum);
        constexpr int n = Render::InstanceBatches::kFloatsPerInstance;
        std::vector<float> z;
        for (std::size_t i = 14; i < batches.instanceData().size(); i += n) z.push_back(batches.instanceData()[i]);
        std::sort(z.begin(), z.end());
        return z;
    }
};

TEST_F(Batches, OneBatchPerMeshAndKindOfMaterialFromTheCellsInView) {
    Add(box, bark, {0, 0, 10});
    Add(box, bark, {3, 0, 12}); // same cell
    Add(box, bark, {0, 0, 90}); // another cell ahead
    Add(box, bark, {0, 0, -50});
    Add(box, leaves, {0, 0, 20}); // another colour only: the same batch
    Add(box, glowing, {0, 0, 20});
    Add(box, painted, {0, 0, 20});
    Add(cone, bark, {0, 0, 20});
    EXPECT_EQ(Counts(), (std::vector<int>{4, 1, 1, 1}));
    EXPECT_EQ(batches.cellsSeen(), 5);
    EXPECT_EQ(batches.cellsTested(), 6);
    // The leaves box is the one of the first batch at z 20, and keeps its green.
    constexpr int n = Render::InstanceBatches::kFloatsPerInstance;
    const std::vector<float>& data = batches.instanceData();
    ASSERT_EQ(data.size(), 7u * n);
    int leafy = 0;
    for (int i = 0; i < 4; ++i)
        if (data[i * n + 14] == 20.0f) {
            EXPECT_FLOAT_EQ(data[i * n + 17], 0.5f);
            ++leafy;
        }
    EXPECT_EQ(leafy, 1);
}

// What a frame costs when nothing changed is nothing; each kind of change
// rebuilds its cells only and reaches the data.
TEST_F(Batches, OnlyChangedCellsAreRebuiltAndUnchangedDataIsKept) {
    Render::InstanceBatches::Slot& near = Add(box, bark, {0, 0, 10});
    Add(box, bark, {0, 0, 20});
    Add(box, bark, {0, 0, 90});
    EXPECT_EQ(Depths(), (std::vector<float>{10, 20, 90}));
    EXPECT_TRUE(batches.dataChanged());
    EXPECT_EQ(batches.cellsRebuilt(), 2);

    batches.Select(frustum);
    EXPECT_FALSE(batches.dataChanged()) << "nothing moved";
    EXPECT_EQ(batches.cellsRebuilt(), 0);
    batches.Place(near, box, bark, Matrix4x4::Translate({0, 0, 10})); // placed again, the same
    batches.Select(frustum);
    EXPECT_FALSE(batches.dataChanged()) << "placed again unchanged";

    batches.Place(near, box, bark, Matrix4x4::Translate({1, 0, 12})); // within its cell
    EXPECT_EQ(Depths(), (std::vector<float>{12, 20, 90}));
    EXPECT_TRUE(batches.dataChanged());
    EXPECT_EQ(batches.cellsRebuilt(), 1);

    batches.Place(near, box, bark, Matrix4x4::Translate({0, 0, 100})); // into the far cell
    EXPECT_EQ(Depths(), (std::vector<float>{20, 90, 100}));
    EXPECT_EQ(batches.cellsRebuilt(), 2);

    batches.Place(near, box, leaves, Matrix4x4::Translate({0, 0, 100})); // tinted
    batches.Select(frustum);
    EXPECT_TRUE(batches.dataChanged());
    EXPECT_EQ(batches.cellsRebuilt(), 1);

    batches.Remove(near);
    EXPECT_FALSE(near.placed());
    EXPECT_EQ(Depths(), (std::vector<float>{20, 90}));
    batches.Remove(near); // twice is harmless
    EXPECT_EQ(Counts(), (std::vector<int>{2}));
}

// Removing from the middle of a cell moves its last instance into the gap:
// the moved one's slot must follow, or removing it later takes another.
TEST_F(Batches, RemovingFromTheMiddleKeepsTheOtherSlotsRight) {
    Render::InstanceBatches::Slot& a = Add(box, bark, {0, 0, 10});
    Add(box, bark, {1, 0, 11});
    Render::InstanceBatches::Slot& c = Add(box, bark, {2, 0, 12});
    batches.Remove(a);
    batches.Remove(c);
    EXPECT_EQ(Depths(), (std::vector<float>{11}));
    batches.Place(c, box, bark, Matrix4x4::Translate({0, 0, 13}));
    EXPECT_EQ(Depths(), (std::vector<float>{11, 13}));
}

TEST_F(Batches, AGroupLeftEmptyReleasesItsMesh) {
    std::weak_ptr<Mesh> watched = cone;
    Render::InstanceBatches::Slot& slot = Add(cone, leaves, {0, 0, 10});
    Add(box, bark, {0, 0, 10});
    cone.reset();
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1}));
    batches.Remove(slot);
    EXPECT_EQ(Counts(), (std::vector<int>{1}));
    EXPECT_TRUE(watched.expired());
    Add(box, painted, {0, 0, 20}); // a new group takes the emptied one's place
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1}));
}

} // namespace
