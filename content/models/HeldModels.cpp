/*
 * Builds the small models a character holds, one for each index from 0 to 9. BuildHeldModel picks
 * the builder: axes, picks and the hammer share Tool, the rest have one each. A builder creates a
 * root, hangs parts on it with Part and records in HeldModel the objects that are needed later.
 * Meshes and materials come from one palette shared by all models.
 */
#include "content/models/HeldModels.h"

#include "content/models/ModelParts.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

// The meshes have unit size (radius 0.5, height 1), so a part's scale reads directly as its width,
// height and depth.
struct Palette {
    MaterialPtr wood = Paint("Held Wood", {0.45f, 0.30f, 0.16f});
    MaterialPtr stone = Paint("Held Stone", {0.55f, 0.55f, 0.52f});
    MaterialPtr iron = Paint("Held Iron", {0.70f, 0.72f, 0.75f});
    MaterialPtr cloth = Paint("Held Cloth", {0.6f, 0.5f, 0.3f});
    MaterialPtr flame = Paint("Held Flame", {1.0f, 0.6f, 0.1f});
    MeshPtr box = MeshFactory::Box();
    MeshPtr cylinder = MeshFactory::Cylinder(0.5f, 1.0f, 8);
    MeshPtr cone = MeshFactory::Cone(0.5f, 1.0f, 8);
};

// Built on the first call and kept until exit; changing one of its materials would show on every
// model that uses it.
const Palette& Kit() {
    static const Palette palette;
    return palette;
}

// A pick's head is two spikes curving down from the eye, each ending in a
// point: read from the side it must not pass for a hammer.
void PickHead(Transform& t, const MaterialPtr& head) {
    const Palette& k = Kit();
    Part("Eye", t, k.box, head, {0, 0.45f, 0}, {0.06f, 0.07f, 0.05f});
    for (const float side : {-1.0f, 1.0f}) {
        Part(side < 0 ? "Spike L" : "Spike R", t, k.box, head, {side * 0.1f, 0.435f, 0}, {0.15f, 0.04f, 0.035f},
             {0, 0, -side * 14.0f});
        // 90 degrees lay the cone's Y axis sideways and the other 14 carry on the spike's droop:
        // for side = 1, -104 turns +Y to about (0.97, -0.24), outwards and slightly down.
        Part(side < 0 ? "Point L" : "Point R", t, k.cone, head, {side * 0.19f, 0.41f, 0}, {0.04f, 0.07f, 0.035f},
             {0, 0, -side * 104.0f});
    }
}

// The blunt head sits off centre, from x = -0.02 to 0.12, while a pick's head is symmetrical about
// the handle.
HeldModel Tool(const char* name, const MaterialPtr& head, bool pick) {
    const Palette& k = Kit();
    HeldModel model{GameObject::Create(name)};
    Transform& t = model.root->transform();
    Part("Handle", t, k.cylinder, k.wood, {0, 0.2f, 0}, {0.035f, 0.55f, 0.035f});
    if (pick)
        PickHead(t, head);
    else
        Part("Head", t, k.box, head, {0.05f, 0.45f, 0}, {0.14f, 0.07f, 0.04f});
    return model;
}

HeldModel Machete() {
    const Palette& k = Kit();
    HeldModel model{GameObject::Create("Machete")};
    Part("Grip", model.root->transform(), k.cylinder, k.wood, {0, 0.05f, 0}, {0.03f, 0.14f, 0.03f});
    Part("Blade", model.root->transform(), k.box, k.iron, {0, 0.35f, 0}, {0.06f, 0.46f, 0.01f});
    return model;
}

HeldModel Torch() {
    const Palette& k = Kit();
    HeldModel model{GameObject::Create("Torch")};
    Part("Stick", model.root->transform(), k.cylinder, k.wood, {0, 0.2f, 0}, {0.04f, 0.45f, 0.04f});
    Part("Flame", model.root->transform(), k.cone, k.flame, {0, 0.42f, 0}, {0.08f, 0.16f, 0.08f});
    return model;
}

HeldModel Bow() {
    const Palette& k = Kit();
    HeldModel model{GameObject::Create("Bow")};
    Part("Limbs", model.root->transform(), k.box, k.wood, {0, 0.1f, 0}, {0.03f, 0.9f, 0.03f});
    model.arrow = Part("Arrow", model.root->transform(), k.box, k.cloth, {0, 0.1f, 0.25f}, {0.01f, 0.01f, 0.6f});
    return model;
}

HeldModel Spear() {
    const Palette& k = Kit();
    HeldModel model{GameObject::Create("Spear")};
    model.spearMesh = Part("Shaft", model.root->transform(), k.cylinder, k.wood, {0, 0.4f, 0}, {0.03f, 1.4f, 0.03f});
    // A child of the shaft, so it follows spearMesh and takes on its scale: 1.5 * 0.03 makes it
    // 0.045 wide, and y = 0.5 is the shaft's upper end.
    Part("Tip", model.spearMesh->transform(), k.cone, k.stone, {0, 0.5f, 0}, {1.5f, 0.1f, 1.5f});
    return model;
}

HeldModel Pistol() {
    const Palette& k = Kit();
    HeldModel model{GameObject::Create("Pistol")};
    Part("Grip", model.root->transform(), k.box, k.wood, {0, 0.05f, 0}, {0.04f, 0.12f, 0.06f});
    Part("Barrel", model.root->transform(), k.box, k.iron, {0, 0.12f, 0.08f}, {0.04f, 0.05f, 0.22f});
    // An empty marker without a mesh, just ahead of the barrel's front at 0.08 + 0.11 = 0.19.
    model.muzzle = GameObject::Create("Muzzle", &model.root->transform());
    model.muzzle->transform().SetLocalPosition({0, 0.12f, 0.2f});
    return model;
}

} // namespace

// The case numbers are positions in the held-item table, so both must be reordered together. An
// index such as -1 or 10 gives a model whose pointers are all null.
HeldModel BuildHeldModel(int heldIndex) {
    const Palette& k = Kit();
    switch (heldIndex) {
    case 0: return Tool("Stone Axe", k.stone, false);
    case 1: return Tool("Iron Axe", k.iron, false);
    case 2: return Tool("Stone Pickaxe", k.stone, true);
    case 3: return Tool("Iron Pickaxe", k.iron, true);
    case 4: return Machete();
    case 5: return Tool("Building Hammer", k.wood, false);
    case 6: return Torch();
    case 7: return Bow();
    case 8: return Spear();
    case 9: return Pistol();
    default: return {};
    }
}

} // namespace Emberwild::Models
