/*
 * Maps each mesh to one shared holder of the same contents. Shape answers from entries_ while
 * neither the mesh nor its holder has changed version; otherwise it hashes the mesh and searches
 * byContents_, where only first holders are filed. Both maps hold weak pointers, so they keep no
 * mesh alive, and Sweep drops the expired ones.
 */
#include "render/MeshShapes.h"

#include <string_view>

namespace Render {
namespace {

template <class T> std::string_view Bytes(const std::vector<T>& v) {
    return {reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T)};
}

} // namespace

std::size_t MeshShapes::Hash(const Engine::Mesh& m) {
    const std::hash<std::string_view> h;
    return h(Bytes(m.vertices())) ^ h(Bytes(m.triangles())) * 3u ^ h(Bytes(m.normals())) * 5u ^ h(Bytes(m.uv())) * 7u ^
           h(Bytes(m.colors())) * 11u;
}

// The hash only narrows the search; this byte comparison decides, so 0.0 and -0.0 count as
// different.
bool MeshShapes::Same(const Engine::Mesh& a, const Engine::Mesh& b) {
    return Bytes(a.vertices()) == Bytes(b.vertices()) && Bytes(a.triangles()) == Bytes(b.triangles()) &&
           Bytes(a.normals()) == Bytes(b.normals()) && Bytes(a.uv()) == Bytes(b.uv()) &&
           Bytes(a.colors()) == Bytes(b.colors());
}

Engine::MeshPtr MeshShapes::Shape(const Engine::MeshPtr& mesh) {
    Entry& entry = entries_[mesh.get()];
    const bool known = entry.owner.lock() == mesh;
    if (known && entry.version == mesh->version())
        if (Engine::MeshPtr shape = entry.shape.lock(); shape && shape->version() == entry.shapeVersion) return shape;
    // New, changed, or a new mesh at a reused address: find its contents' first holder.
    if (known) Forget(entry.hash, *mesh);
    // Forget needs the old hash, so the entry is overwritten only after it. The mesh starts as its
    // own shape until an equal one turns up.
    entry = {mesh, mesh->version(), mesh, mesh->version(), Hash(*mesh)};
    const auto [first, last] = byContents_.equal_range(entry.hash);
    for (auto it = first; it != last; ++it)
        if (Engine::MeshPtr other = it->second.lock(); other && other != mesh && Same(*other, *mesh)) {
            entry.shape = other;
            entry.shapeVersion = other->version();
            return other;
        }
    byContents_.emplace(entry.hash, mesh);
    return mesh;
}

// Removes the mesh as a holder; does nothing if it had resolved to another mesh.
void MeshShapes::Forget(std::size_t hash, const Engine::Mesh& mesh) {
    const auto [first, last] = byContents_.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (it->second.lock().get() == &mesh) {
            byContents_.erase(it);
            return;
        }
}

void MeshShapes::Sweep() {
    std::erase_if(entries_, [](const auto& e) { return e.second.owner.expired(); });
    std::erase_if(byContents_, [](const auto& e) { return e.second.expired(); });
}

} // namespace Render
