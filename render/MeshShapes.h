#pragma once
// Meshes made apart with the same contents (every creature building its own
// capsules, every ladder rung its own box) resolve to one of them, so the
// renderer draws all their copies in one instanced call. A mesh is compared
// in full once per version; after that a lookup is one hash-map find.
#include <cstddef>
#include <unordered_map>

#include "engine/view/Mesh.h"

namespace Render {

class MeshShapes {
public:
    // The first living mesh seen with the same contents as `mesh`, or `mesh`.
    Engine::MeshPtr Shape(const Engine::MeshPtr& mesh);
    // Forgets meshes nobody holds any more.
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<Engine::Mesh> owner;
        unsigned version = 0;
        std::weak_ptr<Engine::Mesh> shape;
        unsigned shapeVersion = 0;
        std::size_t hash = 0;
    };
    static std::size_t Hash(const Engine::Mesh& mesh);
    static bool Same(const Engine::Mesh& a, const Engine::Mesh& b);
    void Forget(std::size_t hash, const Engine::Mesh& mesh);

    std::unordered_map<const Engine::Mesh*, Entry> entries_;
    std::unordered_multimap<std::size_t, std::weak_ptr<Engine::Mesh>> byContents_;
};

} // namespace Render
