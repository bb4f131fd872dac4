/*
 * Answers world-space questions about a terrain's surface by turning the point into terrain space
 * and handing it to the attached TerrainData. The conversion only subtracts the object's current
 * position. Without data the queries fall back to neutral answers instead of failing.
 */
#include "engine/terrain/Terrain.h"

#include "engine/core/GameObject.h"

namespace Engine {

Vector3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(Vector3 p) const {
    if (!terrainData_) return 0.0f;
    const Vector3 local = p - GetPosition();
    return terrainData_->GetInterpolatedHeight(local.x, local.z);
}

Vector3 Terrain::SampleNormal(Vector3 p) const {
    if (!terrainData_) return Vector3::Up();
    const Vector3 local = p - GetPosition();
    // The normal needs no conversion back, since rotation and scale are not applied.
    return terrainData_->GetInterpolatedNormal(local.x, local.z);
}

std::vector<float> Terrain::GetLayerWeights(Vector3 p) const {
    if (!terrainData_) return {};
    const Vector3 local = p - GetPosition();
    return terrainData_->GetLayerWeightsAt(local.x, local.z);
}

int Terrain::GetDominantLayer(Vector3 p) const {
    if (!terrainData_) return 0;
    const Vector3 local = p - GetPosition();
    return terrainData_->GetDominantLayerAt(local.x, local.z);
}

// Without data the terrain's own position stands in for the tree's.
Vector3 Terrain::TreeWorldPosition(const TreeInstance& tree) const {
    return terrainData_ ? GetPosition() + terrainData_->TreeLocalPosition(tree) : GetPosition();
}

Terrain* Terrain::activeTerrain() {
    for (Terrain* t : GameObject::FindObjectsOfType<Terrain>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

} // namespace Engine
