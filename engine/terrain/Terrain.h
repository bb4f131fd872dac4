#pragma once
// A heightfield terrain in the scene: its data, placed at the object's
// position (rotation and scale are not applied to terrains), with the draw
// distances the renderer reads. Pair it with a TerrainCollider to walk on it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/terrain/TerrainData.h"

namespace Engine {

class Terrain : public Component {
public:
    Terrain() = default;
    explicit Terrain(std::shared_ptr<TerrainData> data) : terrainData_(std::move(data)) {}

    const std::shared_ptr<TerrainData>& terrainData() const { return terrainData_; }
    void SetTerrainData(std::shared_ptr<TerrainData> data) { terrainData_ = std::move(data); }

    float treeDistance = 5000.0f;    // metres beyond which trees are not drawn
    float basemapDistance = 1000.0f; // metres beyond which the low-detail base map is drawn

    Vector3 GetPosition() const;
    // Height of the surface under a world point, relative to the terrain's
    // position; 0 without data.
    float SampleHeight(Vector3 worldPosition) const;
    Vector3 SampleNormal(Vector3 worldPosition) const;
    // Painted layer weights under a world point (one per layer) and the strongest layer.
    std::vector<float> GetLayerWeights(Vector3 worldPosition) const;
    int GetDominantLayer(Vector3 worldPosition) const;
    // World position of a tree instance.
    Vector3 TreeWorldPosition(const TreeInstance& tree) const;

    // The first active terrain of the scene, or null.
    static Terrain* activeTerrain();

private:
    std::shared_ptr<TerrainData> terrainData_;
};

} // namespace Engine
