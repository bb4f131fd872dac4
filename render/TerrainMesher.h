#pragma once
// Meshes of the scene's terrains: the height samples as a grid in the
// terrain's space, each vertex coloured by its painted layers blended
// (TerrainLayers), cut into chunks with levels of detail (TerrainChunks).
// The meshes are rebuilt only when the data's version or the layer colours
// changed since they were made: a frame does not read the heightmap.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/math/Vector3.h"
#include "engine/view/Material.h"
#include "engine/view/Mesh.h"
#include "render/Frustum.h"
#include "render/TerrainChunks.h"

namespace Engine {
class Terrain;
class TerrainData;
} // namespace Engine

namespace Render {

class TerrainMesher {
public:
    // The current full-detail mesh of `terrain`, or null without data.
    Engine::MeshPtr MeshFor(const Engine::Terrain& terrain);
    // The current chunks of `terrain` (empty without data).
    const std::vector<TerrainChunk>& ChunksFor(const Engine::Terrain& terrain);
    // Appends the chunk meshes of `terrain` that `frustum` sees, each at the
    // level for its distance from `eye` (world space).
    void Select(const Engine::Terrain& terrain, const Frustum& frustum, Engine::Vector3 eye,
                std::vector<Engine::MeshPtr>& out);
    const std::vector<Engine::MaterialPtr>& materials() const { return materials_; }
    // Forgets the meshes of terrains that no longer exist.
    void Keep(const std::vector<const Engine::Terrain*>& alive);

private:
    struct Entry {
        const Engine::TerrainData* data = nullptr;
        std::uint64_t version = 0;
        std::vector<float> colours; // of the layers it was built with
        Engine::MeshPtr mesh;
        std::vector<TerrainChunk> chunks;
    };
    Entry* Current(const Engine::Terrain& terrain);
    static std::vector<float> LayerColours(const Engine::Terrain& terrain);
    static Engine::MeshPtr Build(const Engine::Terrain& terrain);

    std::unordered_map<const Engine::Terrain*, Entry> entries_;
    std::vector<Engine::MaterialPtr> materials_{std::make_shared<Engine::Material>()};
};

} // namespace Render
