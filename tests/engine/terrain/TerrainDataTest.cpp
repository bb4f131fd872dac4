/*
 * Small terrains built in memory show what sampling reads back from heights, layer weights and
 * trees, how bad edits are refused, and which edits move the version. Heights sit on samples,
 * spaced at the size divided by the count minus one, while layer weights fill cells of the size
 * divided by the count, so one position maps to different indices in the two grids.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/terrain/TerrainData.h"

using namespace Engine;

TEST(TerrainDataTest, HeightsInterpolateBetweenSamplesAndClampAtTheEdges) {
    TerrainData t(3, {10, 20, 10}); // samples every 5 m
    t.SetHeightSample(1, 1, 0.5f);  // 10 m in the middle
    EXPECT_FLOAT_EQ(t.GetInterpolatedHeight(5, 5), 10.0f);
    EXPECT_FLOAT_EQ(t.GetInterpolatedHeight(2.5f, 5), 5.0f);
    // The middle of a square with one corner at 10 m and three at 0 gives 10 / 4 = 2.5. Splitting
    // the square into two triangles would give 5 or 0 instead.
    EXPECT_FLOAT_EQ(t.GetInterpolatedHeight(2.5f, 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(t.GetInterpolatedHeight(-50, 5), 0.0f);
    t.SetHeightSample(2, 1, 2.0f); // clamped to 1
    // X is clamped to the edge at 10 m, where the sample clamped to 1 stands for the full height
    // of 20 m.
    EXPECT_FLOAT_EQ(t.GetInterpolatedHeight(100, 5), 20.0f);
    // From 10 m to 20 m over 5 m is a slope of 2, whose exact normal has x near -0.89; the loose
    // bound leaves room for how the gradient is sampled.
    EXPECT_LT(t.GetInterpolatedNormal(7.5f, 5).x, -0.5f) << "the ground rises towards +X, so the normal leans back";
}

TEST(TerrainDataTest, LayerWeightsReadTheTruncatedCellAndTheStrongestLayerWinsTiesLow) {
    TerrainData t(33, {100, 10, 100});
    t.SetAlphamapLayout(4, 3); // cells of 25 m
    t.SetAlphamap(1, 2, 0, 0.5f);
    t.SetAlphamap(1, 2, 1, 0.5f);
    t.SetAlphamap(3, 3, 2, 0.9f);
    t.SetAlphamap(3, 3, 1, 0.1f);
    // 49.9 / 25 truncates to column 1 and 74.9 / 25 to row 2; rounding would read column 2 and row
    // 3.
    EXPECT_EQ(t.GetLayerWeightsAt(49.9f, 74.9f), (std::vector<float>{0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(t.GetDominantLayerAt(49.9f, 74.9f), 0) << "a 50/50 spot counts as the lower layer";
    EXPECT_EQ(t.GetDominantLayerAt(99.9f, 99.9f), 2);
    // 100 / 25 is 4, one past the last index, so it has to be clamped to 3.
    EXPECT_EQ(t.GetDominantLayerAt(100.0f, 100.0f), 2) << "the far edge reads the last cell";
    EXPECT_EQ(t.GetDominantLayerAt(10.0f, 10.0f), 0) << "all zero gives 0";
}

TEST(TerrainDataTest, TreesCanBeReadAndRemovedAndBadEditsAreRefused) {
    LogCapture log;
    TerrainData t(5, {40, 10, 80});
    t.AddTreeInstance({1, {0.5f, 0.0f, 0.25f}, 1.2f, 1.5f, 0.0f});
    t.AddTreeInstance({0, {0.1f, 0.0f, 0.1f}});
    // Tree positions are fractions of the size: 0.5 * 40 and 0.25 * 80 both give 20. Swapped axes
    // would give 40 and 10.
    EXPECT_EQ(t.TreeLocalPosition(t.treeInstances()[0]), Vector3(20, 0, 20));
    EXPECT_TRUE(t.RemoveTreeInstance(0));
    ASSERT_EQ(t.treeInstances().size(), 1u);
    EXPECT_EQ(t.treeInstances()[0].prototypeIndex, 0);
    EXPECT_FALSE(t.RemoveTreeInstance(5));
    EXPECT_FALSE(t.SetHeights(std::vector<float>(7, 0.0f)));
    t.SetHeightSample(9, 0, 1.0f);
    // One error each for tree index 5, for 7 heights where a 5 by 5 grid needs 25, and for sample
    // column 9.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FLOAT_EQ(t.GetInterpolatedHeight(40, 0), 0.0f);
}

// The window keeps a terrain's mesh while the version stands still, so every
// edit that changes the ground's look must move it, and trees must not.
TEST(TerrainDataTest, EveryEditOfTheGroundMovesTheVersion) {
    TerrainData t(3, {10, 20, 10});
    t.SetAlphamapLayout(2, 2);
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"size",
         [&] {
             t.SetSize({20, 20, 20});
         }},
        {"one height", [&] { t.SetHeightSample(1, 1, 0.5f); }},
        {"all heights", [&] { t.SetHeights(std::vector<float>(9, 0.25f)); }},
        {"paint", [&] { t.SetAlphamap(1, 0, 1, 1.0f); }},
        {"paint layout", [&] { t.SetAlphamapLayout(4, 2); }},
    };
    for (const auto& [what, edit] : edits) {
        const std::uint64_t before = t.version();
        edit();
        EXPECT_NE(t.version(), before) << what;
    }
    const std::uint64_t settled = t.version();
    t.AddTreeInstance({});
    (void)t.GetInterpolatedHeight(1, 1);
    EXPECT_EQ(t.version(), settled);
    // Both temporaries live until the end of the expression, so a counter private to one terrain
    // and starting from a fixed number would fail here.
    EXPECT_NE(TerrainData(3).version(), TerrainData(3).version()) << "two data never share a version";
}
