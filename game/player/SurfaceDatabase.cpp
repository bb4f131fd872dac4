/*
 * Finds the surface for a hit by going from collider to texture id, to list index, to SurfaceData.
 * GetTexture reads a terrain's painted layer or an object's texture, IndexOfTexture looks it up
 * and SurfaceAt turns the index into data. An unknown or empty texture becomes -1 on the way and
 * so ends in the default surface. The results point into this object, so changing m_Surfaces can
 * leave them dangling.
 */
#include "game/player/SurfaceDatabase.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/TerrainLayers.h"
#include "game/player/SurfaceIdentity.h"

namespace Emberwild {

int SurfaceDatabase::IndexOfTexture(const std::string& texture) const {
    if (texture.empty()) return -1;
    // The first surface that lists the texture wins, so the order of m_Surfaces decides when two
    // share one.
    for (std::size_t i = 0; i < m_Surfaces.size(); ++i)
        if (m_Surfaces[i].HasTexture(texture)) return static_cast<int>(i);
    return -1;
}

const SurfaceData* SurfaceDatabase::SurfaceAt(int index) const {
    // With three surfaces, -1 gives the default, 0 to 2 a list entry, and -2 or 3 null.
    if (index == -1) return &m_DefaultSurface;
    if (index < 0 || index >= static_cast<int>(m_Surfaces.size())) return nullptr;
    return &m_Surfaces[static_cast<std::size_t>(index)];
}

const SurfaceData& SurfaceDatabase::GetSurfaceData(const std::string& texture) const {
    // The dereference relies on IndexOfTexture returning only -1 or a position in the list, for
    // which SurfaceAt is not null.
    return *SurfaceAt(IndexOfTexture(texture));
}

const SurfaceData* SurfaceDatabase::GetSurfaceData(Engine::Vector3 origin, Engine::Vector3 direction, float maxDistance,
                                                   int mask) const {
    Engine::RaycastHit hit;
    // Null means that nothing was hit; a hit on an unknown texture still gives the default
    // surface.
    if (!Engine::Physics::Raycast(origin, direction, hit, maxDistance, mask, Engine::QueryTriggerInteraction::Ignore))
        return nullptr;
    return &GetSurfaceData(hit);
}

const SurfaceData& SurfaceDatabase::GetSurfaceData(const Engine::RaycastHit& hitInfo) const {
    return GetSurfaceData(hitInfo.collider, hitInfo.point, hitInfo.triangleIndex);
}

const SurfaceData& SurfaceDatabase::GetSurfaceData(const Engine::Collider* collider, Engine::Vector3 position,
                                                   int triangleIndex) const {
    return *SurfaceAt(GetSurfaceIndex(collider, position, triangleIndex));
}

int SurfaceDatabase::GetSurfaceIndex(const Engine::RaycastHit& hitInfo) const {
    return GetSurfaceIndex(hitInfo.collider, hitInfo.point, hitInfo.triangleIndex);
}

int SurfaceDatabase::GetSurfaceIndex(const Engine::Collider* collider, Engine::Vector3 position,
                                     int triangleIndex) const {
    return IndexOfTexture(GetTexture(collider, position, triangleIndex));
}

std::string SurfaceDatabase::GetTexture(const Engine::Collider* collider, Engine::Vector3 position,
                                        int triangleIndex) const {
    if (!collider) return {};
    // A terrain is judged by the position and ignores the triangle; other colliders do the
    // reverse.
    if (const auto* terrainCollider = dynamic_cast<const Engine::TerrainCollider*>(collider)) {
        const Engine::Terrain* terrain = terrainCollider->GetComponent<Engine::Terrain>();
        const std::shared_ptr<Engine::TerrainData>& data = terrainCollider->terrainData();
        if (!terrain || !data) return {};
        const int layer =
            GetTerrainTextureIndex(position, GetTerrainTextureMix(position, *data, terrain->GetPosition()));
        const auto* look = terrain->GetComponent<Engine::TerrainLayers>();
        const auto& layers = look && !look->layers.empty() ? look->layers : Engine::TerrainLayers::DefaultLayers();
        // A layer index beyond the list has no texture and so ends as the default surface.
        return layer < static_cast<int>(layers.size()) ? layers[static_cast<std::size_t>(layer)].texture
                                                       : std::string{};
    }
    return GetMeshTexture(collider, triangleIndex);
}

std::string SurfaceDatabase::GetMeshTexture(const Engine::Collider* collider, int triangleIndex) {
    if (!collider) return {};
    // An identity settles the matter even when its texture is empty: the renderer is not asked.
    if (const auto* identity = collider->GetComponent<SurfaceIdentity>()) return identity->Texture();
    const auto* renderer = collider->GetComponent<Engine::MeshRenderer>();
    const Engine::MaterialPtr material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material || material->texture.empty()) return {};
    // A mesh has one triangle list drawn with the first material; a triangle
    // index the mesh does not hold names no material at all.
    if (const auto* mesh = dynamic_cast<const Engine::MeshCollider*>(collider)) {
        // Three indices make a triangle, so 36 indices hold 12 and allow 0 to 11.
        const auto triangles = static_cast<long long>(mesh->indices().size() / 3);
        if (triangleIndex < 0 || triangleIndex >= triangles) return {};
    }
    return material->texture;
}

std::vector<float> SurfaceDatabase::GetTerrainTextureMix(Engine::Vector3 worldPos,
                                                         const Engine::TerrainData& terrainData,
                                                         Engine::Vector3 terrainPos) {
    // The lookup is relative to the terrain: with the terrain at x 100, z 50, a point at x 130, z
    // 70 asks for 30 and 20. Height plays no part.
    return terrainData.GetLayerWeightsAt(worldPos.x - terrainPos.x, worldPos.z - terrainPos.z);
}

int SurfaceDatabase::GetTerrainTextureIndex(Engine::Vector3, const std::vector<float>& textureMix) {
    // Weights of 0.2, 0.7 and 0.1 give 1; the position has no say.
    return Engine::TerrainData::DominantLayer(textureMix);
}

} // namespace Emberwild
