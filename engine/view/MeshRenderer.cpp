#include "engine/view/MeshRenderer.h"

#include <cmath>

namespace Engine {

bool MeshRenderer::InDrawRange(Vector3 position, Vector3 eye) const {
    const float d = std::hypot(position.x - eye.x, position.z - eye.z);
    return d >= drawFrom && d < drawTo;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
    ownsFirst_ = false;
}

Material& MeshRenderer::material() {
    // A copy of this component (Instantiate) shares the pointer again, so the
    // flag alone cannot tell; the use count can.
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::make_shared<Material>());
    else if (!ownsFirst_ || sharedMaterials.front().use_count() > 1)
        sharedMaterials.front() = std::make_shared<Material>(*sharedMaterials.front());
    ownsFirst_ = true;
    return *sharedMaterials.front();
}

} // namespace Engine
