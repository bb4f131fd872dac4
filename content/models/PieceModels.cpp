/*
 * Makes the box and cylinder parts that building pieces are put together from. BoxPart and
 * PostPart each keep one mesh and pass it to Part, which adds the material that FinishMaterial
 * looks up. Both materials and meshes are made on first use and then shared, so a change to one
 * shows on every piece using it.
 */
#include "content/models/PieceModels.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

MaterialPtr Paint(const char* name, Color color, bool unlit = false) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->unlit = unlit;
    return m;
}

GameObject* Part(Transform& root, const char* name, Vector3 center, Vector3 scale, Vector3 euler, const MeshPtr& mesh,
                 Finish finish) {
    // CreateTemplate, not Create, because the part belongs to a template root.
    GameObject* part = GameObject::CreateTemplate(name, &root);
    part->transform().SetLocalPosition(center);
    part->transform().SetLocalScale(scale);
    part->transform().SetLocalEulerAngles(euler);
    part->AddComponent<MeshFilter>(mesh);
    part->AddComponent<MeshRenderer>(FinishMaterial(finish));
    return part;
}

} // namespace

MaterialPtr FinishMaterial(Finish finish) {
    // Indexed by the enum's value, so the entries must stay in the order of Finish; a new finish
    // needs an entry at its own position and a larger array size.
    static const std::array<MaterialPtr, 7> kFinishes = {
        Paint("Planks", {0.55f, 0.38f, 0.22f}),
        Paint("Dark Planks", {0.38f, 0.25f, 0.14f}),
        Paint("Masonry", {0.58f, 0.57f, 0.54f}),
        Paint("Iron", {0.42f, 0.44f, 0.47f}),
        Paint("Cloth", {0.35f, 0.45f, 0.30f}),
        Paint("Glow", {1.0f, 0.62f, 0.25f}, true),
        [] {
            MaterialPtr glass = Paint("Glass", {0.7f, 0.85f, 0.95f, 0.35f});
            // The alpha of 0.35 is paired with transparent mode; the opaque finishes leave the
            // mode at its default.
            glass->mode = Material::Mode::Transparent;
            return glass;
        }()};
    return kFinishes[static_cast<std::size_t>(finish)];
}

MaterialPtr PreviewMaterial() {
    static const MaterialPtr preview = [] {
        MaterialPtr m = Paint("Preview", {1.0f, 1.0f, 1.0f, 0.6f}, true);
        m->mode = Material::Mode::Transparent;
        return m;
    }();
    return preview;
}

GameObject* BoxPart(Transform& root, const char* name, Vector3 center, Vector3 size, Finish finish, Vector3 euler) {
    static const MeshPtr box = MeshFactory::Box();
    return Part(root, name, center, size, euler, box, finish);
}

GameObject* PostPart(Transform& root, const char* name, Vector3 center, float radius, float height, Finish finish) {
    static const MeshPtr cylinder = MeshFactory::Cylinder(0.5f, 1.0f, 12);
    // The mesh has radius 0.5, so its scale is the diameter: a radius of 0.1 becomes a scale of
    // 0.2.
    return Part(root, name, center, {radius * 2.0f, height, radius * 2.0f}, Vector3::Zero(), cylinder, finish);
}

} // namespace Emberwild::Models
