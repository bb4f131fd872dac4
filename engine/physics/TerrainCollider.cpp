/*
 * Feeds the collider a heightfield. BuildShape gets its data through terrainData(), and gives up
 * with a logged error when there is neither own data nor a Terrain component that has some.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/terrain/Terrain.h"

namespace Engine {

const std::shared_ptr<TerrainData>& TerrainCollider::terrainData() const {
    if (!data_)
        if (Terrain* t = GetComponent<Terrain>()) return t->terrainData();
    return data_;
}

void TerrainCollider::SetTerrainData(std::shared_ptr<TerrainData> data) {
    data_ = std::move(data);
    Rebuild();
}

Pose TerrainCollider::Offset() const {
    // Undo the object's rotation so the heightfield stays axis-aligned.
    return {Vector3::Zero(), Quaternion::Inverse(transform().rotation())};
}

bool TerrainCollider::BuildShape(ShapeDef& shape) const {
    const std::shared_ptr<TerrainData>& data = terrainData();
    if (!data) {
        Log::Error("TerrainCollider on '" + gameObject().name() + "': no terrain data");
        return false;
    }
    shape.type = ShapeType::Heightfield;
    // The shape gets a bare pointer without ownership, so the data must outlive it; a swap of data
    // has to be followed by Rebuild().
    shape.terrain = data.get();
    return true;
}

} // namespace Engine
