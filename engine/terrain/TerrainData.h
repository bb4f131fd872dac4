#pragma once
// Heights, painted layers and tree instances of a terrain, in the terrain's
// own space: x along the width, z along the length, the origin at the
// terrain's lowest corner. Heights are stored as 0..1 of size.y.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/math/Vector3.h"

namespace Engine {

struct TreeInstance {
    int prototypeIndex = 0;
    Vector3 position; // 0..1 of the terrain size on each axis
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    float rotation = 0.0f; // radians about Y
};

class TerrainData {
public:
    // `resolution` height samples per side (at least 2); the size is in metres.
    explicit TerrainData(int resolution = 33, Vector3 size = {100.0f, 30.0f, 100.0f});

    int heightmapResolution() const { return resolution_; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

    // Normalised heights, row z then column x; values are clamped to 0..1.
    float GetHeightSample(int x, int z) const;
    void SetHeightSample(int x, int z, float normalizedHeight);
    // Replaces every sample; refused (logged) when the count is wrong.
    bool SetHeights(const std::vector<float>& normalizedHeights);
    const std::vector<float>& heights() const { return heights_; }

    // Height in metres above the terrain origin at a point of terrain space,
    // interpolated between samples; points outside read the nearest edge.
    float GetInterpolatedHeight(float x, float z) const;
    // Surface normal at a point of terrain space.
    Vector3 GetInterpolatedNormal(float x, float z) const;

    // Painted layers: a grid of `alphamapResolution` per side holding one
    // weight per layer.
    void SetAlphamapLayout(int alphamapResolution, int layerCount);
    int alphamapResolution() const { return alphaResolution_; }
    int alphamapLayers() const { return alphaLayers_; }
    float GetAlphamap(int x, int z, int layer) const;
    void SetAlphamap(int x, int z, int layer, float weight);
    // The weights of the cell under a point of terrain space (the cell is the
    // truncated position scaled to the grid, clamped to it).
    std::vector<float> GetLayerWeightsAt(float x, float z) const;
    // Index of the largest weight; ties keep the lower index, all zero gives 0.
    int GetDominantLayerAt(float x, float z) const;
    static int DominantLayer(const std::vector<float>& weights);

    // Moves with every change to the size, the heights or the paint, and is
    // never the same for two data that differ: a mesh made from them is
    // current while the version is. Trees are not counted.
    std::uint64_t version() const { return version_; }

    const std::vector<TreeInstance>& treeInstances() const { return trees_; }
    void SetTreeInstances(std::vector<TreeInstance> trees) { trees_ = std::move(trees); }
    void AddTreeInstance(const TreeInstance& tree) { trees_.push_back(tree); }
    // False (and logged) for an index out of range.
    bool RemoveTreeInstance(std::size_t index);
    // Replaces one instance in place, so the others keep their indices;
    // false (and logged) for an index out of range.
    bool SetTreeInstance(std::size_t index, const TreeInstance& tree);
    // Position of a tree in terrain space, metres.
    Vector3 TreeLocalPosition(const TreeInstance& tree) const;

private:
    static std::uint64_t NextVersion();

    std::uint64_t version_ = NextVersion();
    int resolution_;
    Vector3 size_;
    std::vector<float> heights_;
    int alphaResolution_ = 0;
    int alphaLayers_ = 0;
    std::vector<float> alphamap_;
    std::vector<TreeInstance> trees_;
};

} // namespace Engine
