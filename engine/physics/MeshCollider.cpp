/*
 * Turns stored vertices and indices into a static triangle shape, and pushes a replaced mesh to
 * the physics side in place.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

bool MeshCollider::BuildShape(ShapeDef& shape) const {
    if (attachedRigidbody()) {
        Log::Error("MeshCollider on '" + gameObject().name() + "': mesh colliders are static; remove the Rigidbody");
        return false;
    }
    shape.type = ShapeType::Mesh;
    // The signed scale is baked into the vertices, so a scale of -1 on x mirrors the mesh: (2, 0,
    // 0) becomes (-2, 0, 0).
    const Vector3 scale = transform().lossyScale();
    shape.vertices.reserve(vertices_.size());
    for (Vector3 v : vertices_) shape.vertices.push_back(Vector3::Scale(v, scale));
    shape.indices = indices_;
    return true;
}

} // namespace Engine
