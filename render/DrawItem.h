#pragma once
// One mesh drawn by itself, with each of its materials in turn.
#include <vector>

#include "base/math/Matrix4x4.h"
#include "engine/view/Material.h"
#include "engine/view/Mesh.h"

namespace Render {

struct DrawItem {
    Engine::MeshPtr mesh;
    const std::vector<Engine::MaterialPtr>* materials;
    Engine::Matrix4x4 model;
    float distance; // from the eye, for sorting see-through items
};

} // namespace Render
