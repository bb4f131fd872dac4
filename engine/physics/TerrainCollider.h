#pragma once
// The heightfield of a terrain. Without data of its own it uses the Terrain
// component of its object. Height edits need Rebuild().
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/terrain/TerrainData.h"

namespace Engine {

class TerrainCollider : public Collider {
public:
    const std::shared_ptr<TerrainData>& terrainData() const;
    void SetTerrainData(std::shared_ptr<TerrainData> data);

protected:
    bool BuildShape(ShapeDef& shape) const override;
    // Terrains are placed by position only.
    Pose Offset() const override;

private:
    std::shared_ptr<TerrainData> data_;
};

} // namespace Engine
