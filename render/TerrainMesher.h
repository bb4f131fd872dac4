#pragma once
// Meshes of the scene's terrains: the height samples as a grid in the
// terrain's space, each vertex coloured by its painted layers blended
// (TerrainLayers). A mesh is rebuilt only when the heights, the paint or the
// layer colours changed since it was made.
#include <unordered_map>
#include <vector>

#include "engine/view/Material.h"
#include "engine/view/Mesh.h"

namespace Engine {
class Terrain;
}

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
        std::vector<float> signature; // heights, paint and colours it was built from
        Engine::MeshPtr mesh;
    };
    static std::vector<float> Signature(const Engine::Terrain& terrain);
    static Engine::MeshPtr Build(const Engine::Terrain& terrain);

    std::unordered_map<const Engine::Terrain*, Entry> entries_;
    std::vector<Engine::MaterialPtr> materials_{std::make_shared<Engine::Material>()};
};

} // namespace Render
