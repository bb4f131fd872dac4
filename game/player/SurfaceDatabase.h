#pragma once
// Maps what a ray touched to the surface it is made of. Textures are ids:
// terrain layers name theirs (TerrainLayer::texture), objects through a
// SurfaceIdentity or their renderer's first material. A surface index is a
// position in m_Surfaces and -1 is the default surface; indexes travel
// between clients, so every client holds the same list in the same order.
#include <string>
#include <vector>

#include "base/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "game/player/SurfaceData.h"

namespace Engine {
class Collider;
class TerrainData;
struct RaycastHit;
} // namespace Engine

namespace Emberwild {

class SurfaceDatabase {
public:
    SurfaceData m_DefaultSurface;
    std::vector<SurfaceData> m_Surfaces;

    const SurfaceData& GetSurfaceData(const std::string& texture) const;
    // Casts against `mask`, ignoring triggers; null without a hit.
    const SurfaceData* GetSurfaceData(Engine::Vector3 origin, Engine::Vector3 direction, float maxDistance,
                                      int mask = Engine::Physics::DefaultRaycastLayers) const;
    const SurfaceData& GetSurfaceData(const Engine::RaycastHit& hitInfo) const;
    const SurfaceData& GetSurfaceData(const Engine::Collider* collider, Engine::Vector3 position,
                                      int triangleIndex) const;
    int GetSurfaceIndex(const Engine::RaycastHit& hitInfo) const;
    int GetSurfaceIndex(const Engine::Collider* collider, Engine::Vector3 position, int triangleIndex) const;
    // -1 is the default surface; null for an index outside -1..count-1.
    const SurfaceData* SurfaceAt(int index) const;

    // The texture of a hit: the strongest painted layer for a terrain, else
    // the object's; empty when there is none.
    std::string GetTexture(const Engine::Collider* collider, Engine::Vector3 position, int triangleIndex) const;
    // Empty when the object shows none, or the triangle is not in its mesh.
    static std::string GetMeshTexture(const Engine::Collider* collider, int triangleIndex);
    // One weight per painted layer at the alphamap cell under the point (the
    // far edges read the last cell).
    static std::vector<float> GetTerrainTextureMix(Engine::Vector3 worldPos, const Engine::TerrainData& terrainData,
                                                   Engine::Vector3 terrainPos);
    // The strongest weight's index; ties keep the lower, all zero gives 0.
    static int GetTerrainTextureIndex(Engine::Vector3 worldPos, const std::vector<float>& textureMix);

private:
    int IndexOfTexture(const std::string& texture) const;
};

} // namespace Emberwild
