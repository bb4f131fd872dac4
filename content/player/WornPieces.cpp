/*
 * Hangs the wearable pieces on the body's bones as simple coloured shapes and returns them in
 * equipment order. A piece is found later by its position in the list, so the list must stay
 * complete even where a piece has no model or its bone is missing.
 */
#include "content/player/WornPieces.h"

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

std::shared_ptr<Material> Cloth(const char* name, Color color) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    return material;
}

// On the bone at `bone` (a path under the body root; empty: the root itself).
GameObject* Piece(GameObject& root, const char* bone, const std::string& name, Vector3 at, MeshPtr mesh,
                  std::shared_ptr<Material> material) {
    // A bone that isn't found falls back to the root, as an empty path does, so the piece still
    // exists and later indices don't shift.
    Transform* parent = *bone ? root.transform().Find(bone) : &root.transform();
    if (!parent) parent = &root.transform();
    GameObject* piece = GameObject::Create(name, parent);
    piece->transform().SetLocalPosition(at);
    // A spare place passes no mesh and becomes an empty object: it can be shown and hidden like
    // the others but draws nothing.
    if (mesh) {
        piece->AddComponent<MeshFilter>(std::move(mesh));
        piece->AddComponent<MeshRenderer>(std::move(material));
    }
    piece->SetActive(false);
    return piece;
}

} // namespace

// The order of these calls is the index: four leather pieces at 0-3, two iron at 4-5, five spares
// and the underwear make 12, which must stay equal to kWornPieceCount.
std::vector<Ref<GameObject>> BuildWornPieces(GameObject& root) {
    const auto leather = Cloth("Leather", {0.42f, 0.26f, 0.14f, 1.0f});
    const auto iron = Cloth("Iron", {0.62f, 0.64f, 0.68f, 1.0f});
    constexpr const char* kHead = "Pelvis/Spine/Head";
    constexpr const char* kSpine = "Pelvis/Spine";
    std::vector<Ref<GameObject>> pieces;
    pieces.emplace_back(Piece(root, kHead, "Leather Hat", {0, 0.1f, 0}, MeshFactory::Cylinder(0.15f, 0.08f), leather));
    pieces.emplace_back(Piece(root, kSpine, "Leather Jacket", {}, MeshFactory::Box({0.44f, 0.52f, 0.26f}), leather));
    pieces.emplace_back(Piece(root, "Pelvis", "Leather Pants", {}, MeshFactory::Box({0.38f, 0.24f, 0.24f}), leather));
    // One box for both feet, on the root. Raised by half its 0.12 height, it rests exactly at the
    // root's level.
    pieces.emplace_back(
        Piece(root, "", "Leather Boots", {0, 0.06f, 0}, MeshFactory::Box({0.4f, 0.12f, 0.26f}), leather));
    pieces.emplace_back(Piece(root, kHead, "Iron Helmet", {}, MeshFactory::Sphere(0.145f), iron));
    pieces.emplace_back(Piece(root, kSpine, "Iron Chestplate", {}, MeshFactory::Box({0.46f, 0.54f, 0.28f}), iron));
    for (int i = 6; i <= 10; ++i)
        pieces.emplace_back(Piece(root, "", "Spare " + std::to_string(i), {}, nullptr, nullptr));
    // Smaller than the pants in all three dimensions and centred on the same bone, so worn pants
    // enclose it.
    pieces.emplace_back(Piece(root, "Pelvis", "Underwear", {}, MeshFactory::Box({0.36f, 0.17f, 0.22f}),
                              Cloth("Underwear", {0.85f, 0.85f, 0.80f, 1.0f})));
    return pieces;
}

} // namespace Emberwild::Content
