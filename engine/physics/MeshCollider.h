#pragma once
// A static triangle mesh in the object's space. Rays report the triangle index.
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vector3> vertices, std::vector<int> indices)
        : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

protected:
    bool BuildShape(ShapeDef& shape) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

} // namespace Engine
