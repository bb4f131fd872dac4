/*
 * Mirrors engine meshes, textures and sprites as GL objects, made when first asked for. Entries
 * are keyed by the object's address and hold a weak owner, which tells a live object from a new
 * one at the same address; a version number tells when meshes and textures must be uploaded again.
 * A sprite becomes an engine texture first and then takes the texture path. Sweep releases what
 * belonged to owners that are gone. Construction, uploads, Sweep and destruction make GL calls, so
 * they need the context current.
 */
#include "render/GpuCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/sprites/SpriteLibrary.h"

namespace Render {
namespace {

// Interleaved: position 3, normal 3, uv 2, colour 4.
constexpr int kFloatsPerVertex = 12;

// Four bytes per pixel keep rows aligned at any width under GL's default unpacking. The new
// texture stays bound afterwards.
unsigned MakeTexture(int width, int height, const void* pixels) {
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The minifying filter below samples mipmaps, and the texture would be incomplete without
    // them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

} // namespace

GpuCache::GpuCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
}

GpuCache::~GpuCache() {
    for (auto& [key, entry] : meshes_) Free(entry.gpu);
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.name);
    glDeleteTextures(1, &white_);
}

void GpuCache::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    // Zeroed names make a second Free harmless and tell Upload to create new objects.
    gpu = {};
}

void GpuCache::Upload(const Engine::Mesh& mesh, GpuMesh& gpu) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    std::vector<float> data;
    data.reserve(v.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Absent streams get defaults so that meshes share one vertex layout; a stream that is
        // present must cover all the vertices.
        const Engine::Vector3 normal = n.empty() ? Engine::Vector3::Up() : n[i];
        const Engine::Vector2 t = uv.empty() ? Engine::Vector2() : uv[i];
        const Engine::Color color = c.empty() ? Engine::Color::White() : c[i];
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, color.r, color.g,
                                 color.b, color.a});
    }
    // A changed mesh keeps its names; glBufferData below replaces their storage.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first and released before another
    // index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    const auto& t = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(std::uint32_t)), t.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    // Offsets come to 0, 3, 6 and 8 floats, or 0, 12, 24 and 32 bytes, within a stride of 48.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(t.size());
    gpu.version = mesh.version();
}

const GpuMesh* GpuCache::Mesh(const Engine::MeshPtr& mesh) {
    if (!mesh) return nullptr;
    MeshEntry& entry = meshes_[mesh.get()];
    if (entry.owner.lock() != mesh) { // a new mesh at a reused address
        Free(entry.gpu);
        entry = {mesh, {}, 0};
    }
    if (entry.gpu.version == mesh->version() && entry.gpu.vao) return &entry.gpu;
    // A rejected mesh is not validated again until its version changes, and its older upload is
    // not returned meanwhile.
    if (entry.rejectedVersion == mesh->version()) return nullptr;
    if (!mesh->Validate()) {
        entry.rejectedVersion = mesh->version();
        return nullptr;
    }
    Upload(*mesh, entry.gpu);
    return &entry.gpu;
}

unsigned GpuCache::Texture(const Engine::Texture2DPtr& texture) {
    if (!texture) return white_;
    TextureEntry& entry = textures_[texture.get()];
    // A new entry has no owner yet, so a first request also passes through here.
    if (entry.owner.lock() != texture) {
        if (entry.name) glDeleteTextures(1, &entry.name);
        entry = {texture, 0, 0};
    }
    if (entry.name && entry.version == texture->version()) return entry.name;
    // A new version gets a fresh texture, as its size may differ; the name returned earlier is
    // deleted.
    if (entry.name) glDeleteTextures(1, &entry.name);
    entry.name = MakeTexture(texture->width(), texture->height(), texture->pixels().data());
    entry.version = texture->version();
    return entry.name;
}

// Widgets name textures and code-made sprites (item icons) by the same kind
// of id; a texture of that name wins.
unsigned GpuCache::Texture(const std::string& id) {
    if (id.empty()) return white_;
    if (Engine::Texture2DPtr texture = Engine::TextureLibrary::Find(id)) return Texture(texture);
    if (std::shared_ptr<const Engine::SpriteImage> sprite = Engine::SpriteLibrary::Find(id))
        return Texture(SpriteTexture(sprite));
    return white_;
}

// Sprites keep rows from the top, textures from the bottom: converted once per
// sprite image (a re-registered id is a new image, so it converts again).
Engine::Texture2DPtr GpuCache::SpriteTexture(const std::shared_ptr<const Engine::SpriteImage>& sprite) {
    SpriteEntry& entry = sprites_[sprite.get()];
    if (entry.owner.lock() == sprite && entry.texture) return entry.texture;
    auto texture = std::make_shared<Engine::Texture2D>(sprite->width, sprite->height);
    // In a sprite 16 rows high, row 0 goes to row 15 and row 15 to row 0.
    for (int y = 0; y < sprite->height; ++y)
        for (int x = 0; x < sprite->width; ++x) texture->SetPixel(x, sprite->height - 1 - y, sprite->GetPixel(x, y));
    texture->Apply();
    entry = {sprite, texture};
    return texture;
}

void GpuCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Sprites go before textures: an entry holds the converted texture, and dropping it lets the
    // loop below delete the GL copy in the same sweep.
    std::erase_if(sprites_, [](const auto& item) { return item.second.owner.expired(); });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Render
