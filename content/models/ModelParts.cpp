/*
 * Makes plain colour materials and hangs placed, scaled meshes under a parent for the model
 * builders.
 */
#include "content/models/ModelParts.h"

#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"

using namespace Engine;

namespace Emberwild::Models {

// Each call makes a new material, so builders keep the result in a static to share it between
// copies.
MaterialPtr Paint(const char* name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

GameObject* Part(const char* name, Transform& parent, const MeshPtr& mesh, const MaterialPtr& material,
                 Vector3 localPosition, Vector3 localScale, Vector3 euler) {
    // Created under the parent first, so the values below are relative to it.
    GameObject* part = GameObject::Create(name, &parent);
    part->transform().SetLocalPosition(localPosition);
    part->transform().SetLocalScale(localScale);
    part->transform().SetLocalEulerAngles(euler);
    part->AddComponent<MeshFilter>(mesh);
    part->AddComponent<MeshRenderer>(material);
    return part;
}

} // namespace Emberwild::Models
