#pragma once
// Meshes of the scene's terrains: the height samples as a grid in the
// terrain's space, each vertex coloured by its painted layers blended
// (TerrainLayers). A mesh is rebuilt only when the data's version or the
// layer colours changed since it was made: a frame does not read the
// heightmap.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/view/Material.h"
#include "engine/view/Mesh.h"

namespace Engine {
class Terrain;
class TerrainData;
} // namespace Engine

namespace Render {

class TerrainMesher {
public:
    // The current mesh of `terrain`, or null without data.
    Engine::MeshPtr MeshFor(const Engine::Terrain& terrain);
    const std::vector<Engine::MaterialPtr>& materials() const { return materials_; }
    // Forgets the meshes of terrains that no longer exist.
    void Keep(const std::vector<const Engine::Terrain*>& alive);

private:
    struct Entry {
        const Engine::TerrainData* data = nullptr;
        std::uint64_t version = 0;
        std::vector<float> colours; // of the layers it was built with
        Engine::MeshPtr mesh;
    };
    static std::vector<float> LayerColours(const Engine::Terrain& terrain);
    static Engine::MeshPtr Build(const Engine::Terrain& terrain);

    std::unordered_map<const Engine::Terrain*, Entry> entries_;
    std::vector<Engine::MaterialPtr> materials_{std::make_shared<Engine::Material>()};
};

} // namespace Render
