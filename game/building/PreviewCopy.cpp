/*
 * Builds a preview by walking the template's object tree and copying only transforms, meshes and
 * materials. The walk records which copy stands for which renderer, and the copied BuildingPiece
 * then uses that map to redirect its references from the template to the new tree.
 */
#include "game/building/PreviewCopy.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/building/BuildingPiece.h"

using namespace Engine;

namespace Emberwild::Building {
namespace {

using RendererMap = std::map<const MeshRenderer*, MeshRenderer*>;

GameObject* CopyLooks(const GameObject& original, Transform* parent, RendererMap& renderers) {
    GameObject* copy = GameObject::Create(original.name(), parent);
    copy->transform().SetLocalPosition(original.transform().localPosition());
    copy->transform().SetLocalRotation(original.transform().localRotation());
    copy->transform().SetLocalScale(original.transform().localScale());
    copy->SetActive(original.activeSelf());
    if (const MeshFilter* filter = original.GetComponent<MeshFilter>()) copy->AddComponent<MeshFilter>(filter->mesh);
    if (const MeshRenderer* renderer = original.GetComponent<MeshRenderer>()) {
        MeshRenderer* looks = copy->AddComponent<MeshRenderer>();
        // The copy takes over the material list, while shadows are switched off for the preview.
        looks->sharedMaterials = renderer->sharedMaterials;
        looks->castShadows = false;
        renderers[renderer] = looks;
    }
    for (const Transform* child : original.transform().children())
        CopyLooks(child->gameObject(), &copy->transform(), renderers);
    return copy;
}

} // namespace

GameObject* MakePreviewCopy(const BuildingPiece& templatePiece) {
    World::Batch batch(*World::Current());
    RendererMap renderers;
    GameObject* root = CopyLooks(templatePiece.gameObject(), nullptr, renderers);
    // CopyLooks set the template's local pose, which is relative to a parent the copy lacks, so
    // the world pose is set here.
    root->transform().SetPositionAndRotation(templatePiece.transform().position(),
                                             templatePiece.transform().rotation());
    BuildingPiece* piece = root->AddComponent<BuildingPiece>(templatePiece);
    // The copied settings still point at the template's mesh; unset, the first mesh in the
    // preview's own children is used.
    piece->m_MainMesh = nullptr;
    piece->m_IgnoredColliders.clear();
    for (Ref<MeshRenderer>& ignored : piece->m_IgnoredRenderers) {
        auto it = renderers.find(ignored.Get());
        // A renderer outside the template's tree has no copy and becomes null.
        ignored = it == renderers.end() ? nullptr : it->second;
    }
    return root;
}

} // namespace Emberwild::Building
