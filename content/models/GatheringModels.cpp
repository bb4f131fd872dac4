/*
 * Makes the objects that gathering leaves in the world: items on the ground, felled logs and rock
 * grit. Items and logs have an unscaled root with the visible shape as a child, so the shape's
 * size and turn do not affect the root. The grit is a particle system directly on its root.
 */
#include "content/models/GatheringModels.h"

#include <map>

#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

MaterialPtr Paint(const std::string& name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

// Items of one category share this mesh and material, so a change to either shows on all of them.
struct Look {
    MeshPtr mesh;
    MaterialPtr material;
    Vector3 scale;
};

// One look per category; unknown categories read as a plain crate.
const Look& LookOf(const std::string& category) {
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid. Names must match exactly: "food" in lower case gets the crate.
    static const std::map<std::string, Look> looks = {
        {"Resources", {MeshFactory::Box(), Paint("ResourceItem", {0.55f, 0.42f, 0.28f}), {0.35f, 0.18f, 0.25f}}},
        {"Food", {MeshFactory::Sphere(0.5f, 12, 8), Paint("FoodItem", {0.75f, 0.20f, 0.22f}), {0.22f, 0.22f, 0.22f}}},
        {"Tools",
         {MeshFactory::Cylinder(0.5f, 1.0f, 8), Paint("ToolItem", {0.45f, 0.35f, 0.22f}), {0.06f, 0.45f, 0.06f}}},
        {"Weapons", {MeshFactory::Box(), Paint("WeaponItem", {0.35f, 0.36f, 0.40f}), {0.08f, 0.08f, 0.5f}}},
        {"Clothing", {MeshFactory::Box(), Paint("ClothingItem", {0.50f, 0.32f, 0.20f}), {0.4f, 0.06f, 0.3f}}},
        {"Placeables", {MeshFactory::Box(), Paint("PlaceableItem", {0.40f, 0.40f, 0.38f}), {0.35f, 0.3f, 0.35f}}},
    };
    static const Look crate{MeshFactory::Box(), Paint("Item", {0.6f, 0.6f, 0.5f}), {0.3f, 0.3f, 0.3f}};
    const auto it = looks.find(category);
    return it == looks.end() ? crate : it->second;
}

} // namespace

GameObject* GroundItem(const std::string& name, const std::string& category) {
    GameObject* root = GameObject::Create(name);
    const Look& look = LookOf(category);
    GameObject* shape = GameObject::Create("Model", &root->transform());
    // Lifts the shape by half its height to rest it on the root's level: a tool 0.45 tall is
    // raised by 0.225.
    shape->transform().SetLocalPosition({0, look.scale.y * 0.5f, 0});
    shape->transform().SetLocalScale(look.scale);
    shape->AddComponent<MeshFilter>(look.mesh);
    shape->AddComponent<MeshRenderer>(look.material);
    return root;
}

GameObject* FelledLog(float length) {
    static const MeshPtr cylinder = MeshFactory::Cylinder(0.5f, 1.0f, 12);
    static const MaterialPtr bark = Paint("FelledBark", {0.36f, 0.24f, 0.14f});
    GameObject* root = GameObject::Create("Felled Tree");
    GameObject* log = GameObject::Create("Log", &root->transform());
    log->transform().SetLocalPosition({0, 0.25f, 0});
    log->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // The mesh is 1 long, so `length` serves directly as the scale, and the turn lays it along Z.
    // A length of 6 reaches 3 units to each side of the root.
    log->transform().SetLocalScale({0.45f, length, 0.45f});
    log->AddComponent<MeshFilter>(cylinder);
    log->AddComponent<MeshRenderer>(bark);
    return root;
}

GameObject* RockRubble() {
    GameObject* root = GameObject::Create("Rock Rubble");
    ParticleSystem* grit = root->AddComponent<ParticleSystem>();
    grit->startColor = {0.55f, 0.54f, 0.50f, 1.0f};
    // Nearly the same grey with zero alpha, so the grit fades out instead of vanishing at once.
    grit->endColor = {0.45f, 0.44f, 0.40f, 0.0f};
    grit->startSpeed = 1.5f;
    grit->startSize = 0.25f;
    grit->startLifetime = 1.2f;
    // With a lifetime of 1.2 seconds, about 36 particles are alive at a time.
    grit->rateOverTime = 30.0f;
    grit->shapeAngle = 60.0f;
    return root;
}

} // namespace Emberwild::Models
