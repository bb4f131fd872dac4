#pragma once
// GPU copies of the engine's meshes and textures, uploaded on first use and
// again whenever their version changes; copies of meshes and textures that
// nobody holds any more are freed at Sweep().
#include <memory>
#include <unordered_map>

#include "engine/view/Mesh.h"
#include "engine/sprites/SpriteImage.h"
#include "engine/view/Texture2D.h"

namespace Render {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    unsigned version = 0;
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Null when the mesh breaks its invariants (logged once per version).
    const GpuMesh* Mesh(const Engine::MeshPtr& mesh);
    // The texture's GL name; a 1x1 white texture for null or unknown ids.
    unsigned Texture(const Engine::Texture2DPtr& texture);
    unsigned Texture(const std::string& id);
    unsigned whiteTexture() const { return white_; }
    void Sweep();

private:
    struct MeshEntry {
        std::weak_ptr<Engine::Mesh> owner;
        GpuMesh gpu;
        unsigned rejectedVersion = 0;
    };
    struct SpriteEntry {
        std::weak_ptr<const Engine::SpriteImage> owner;
        Engine::Texture2DPtr texture;
    };
    Engine::Texture2DPtr SpriteTexture(const std::shared_ptr<const Engine::SpriteImage>& sprite);

    struct TextureEntry {
        std::weak_ptr<Engine::Texture2D> owner;
        unsigned name = 0;
        unsigned version = 0;
    };
    static void Upload(const Engine::Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Engine::Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Engine::Texture2D*, TextureEntry> textures_;
    std::unordered_map<const Engine::SpriteImage*, SpriteEntry> sprites_;
    unsigned white_ = 0;
};

} // namespace Render
