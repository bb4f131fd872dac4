#pragma once
// Which mesh an object shows; a MeshRenderer on the same object draws it.
// Copies of the object (Instantiate) share the mesh.
#include "engine/core/Component.h"
#include "engine/view/Mesh.h"

namespace Engine {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr m) : mesh(std::move(m)) {}
    MeshPtr mesh;
};

} // namespace Engine
