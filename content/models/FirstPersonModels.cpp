/*
 * Builds what the first-person view holds and the projectiles in flight. A held model comes from
 * BuildHeldModel and gains a string only for index 7, while the arrow and the spear are put
 * together here from boxes under a new child of the given parent. Materials and the box mesh are
 * created on first use and then shared.
 */
#include "content/models/FirstPersonModels.h"

#include "content/models/ModelParts.h"
#include "engine/view/MeshFactory.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

const MaterialPtr& Wood() {
    static const MaterialPtr material = Paint("Shaft Wood", {0.50f, 0.34f, 0.18f});
    return material;
}

const MaterialPtr& Fletching() {
    static const MaterialPtr material = Paint("Fletching", {0.85f, 0.85f, 0.80f});
    return material;
}

const MaterialPtr& Stone() {
    static const MaterialPtr material = Paint("Point Stone", {0.40f, 0.40f, 0.38f});
    return material;
}

const MeshPtr& Box() {
    static const MeshPtr mesh = MeshFactory::Box();
    return mesh;
}

// The string runs from tip to tip of the limbs behind the grip; the arrow
// rests on it, pointing away from the player.
void AddString(HeldModel& bow) {
    static const MaterialPtr string = Paint("Bow String", {0.9f, 0.88f, 0.8f});
    Transform& root = bow.root->transform();
    // The string is 0.88 long around 0.1, so it spans -0.34 to 0.54 in the bow's space.
    Part("String", root, Box(), string, {0, 0.1f, -0.06f}, {0.004f, 0.88f, 0.004f});
    // The arrow may be absent. The scale is relative to the arrow's own, not to the bow's.
    if (bow.arrow) Part("Fletching", bow.arrow->transform(), Box(), Fletching(), {0, 0, -0.4f}, {3.0f, 3.0f, 0.15f});
}

} // namespace

HeldModel BuildFirstPersonModel(int heldIndex) {
    HeldModel model = BuildHeldModel(heldIndex);
    // A model without a root is returned as it came, since there is nothing to attach a string to.
    if (model.root && heldIndex == 7) AddString(model);
    return model;
}

GameObject* BuildArrowModel(Transform& parent) {
    GameObject* model = GameObject::Create("Model", &parent);
    // Half the length behind the origin puts the shaft between -0.7 and 0; the fletching covers
    // its last 0.1.
    Part("Shaft", model->transform(), Box(), Wood(), {0, 0, -0.35f}, {0.012f, 0.012f, 0.7f});
    Part("Head", model->transform(), Box(), Stone(), {0, 0, -0.02f}, {0.03f, 0.008f, 0.05f});
    Part("Fletching", model->transform(), Box(), Fletching(), {0, 0, -0.65f}, {0.04f, 0.04f, 0.1f});
    return model;
}

GameObject* BuildThrownSpearModel(Transform& parent) {
    GameObject* model = GameObject::Create("Model", &parent);
    // The shaft ends at -0.05 and the point starts at -0.11, so the two overlap without a gap.
    Part("Shaft", model->transform(), Box(), Wood(), {0, 0, -0.85f}, {0.03f, 0.03f, 1.6f});
    Part("Point", model->transform(), Box(), Stone(), {0, 0, -0.05f}, {0.05f, 0.02f, 0.12f});
    return model;
}

} // namespace Emberwild::Models
