#pragma once
// Draws the object's MeshFilter mesh with its materials (one per renderer;
// further materials are drawn over the same mesh, as extra passes). Materials
// are shared between renderers until material() is called, which gives this
// renderer its own copy first, so tinting one tree never tints the forest.
#include <limits>
#include <vector>

#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "engine/view/Material.h"

namespace Engine {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr material) { sharedMaterials.push_back(std::move(material)); }

    std::vector<MaterialPtr> sharedMaterials;
    bool castShadows = true;
    // Drawn only while the camera is at least drawFrom and less than drawTo
    // metres from the renderer's position, measured across the ground (x and
    // z): a model's detailed parts end where its far form begins, and parts
    // stacked on an upright model's axis switch together.
    float drawFrom = 0.0f;
    float drawTo = std::numeric_limits<float>::infinity();
    // Whether a camera at `eye` is in that range of a renderer at `position`
    // (its transform's, passed in: the renderer has it at hand already).
    bool InDrawRange(Vector3 position, Vector3 eye) const;

    // The first shared material, or null.
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own first material, copied from the shared one (or
    // made) on first use.
    Material& material();
    bool visible() const { return isActiveAndEnabled() && !sharedMaterials.empty(); }

private:
    bool ownsFirst_ = false;
};

} // namespace Engine
