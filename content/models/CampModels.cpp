/*
 * Assembles the lamp and the sleeping bag from scaled primitive meshes. Each call creates a new
 * tree of objects and returns its root, but the meshes and materials are made on the first call
 * and shared by later copies. Changing the material of one placed lamp would therefore change the
 * others too.
 */
#include "content/models/CampModels.h"

#include "engine/core/Transform.h"
#include "engine/view/Light.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

MaterialPtr Paint(const char* name, Color color, Color emission = Color::Black()) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->emission = emission;
    return m;
}

// Position and scale are local to the parent. Parts are not rotated here, so a turned piece has to
// be built by hand.
void Part(const char* name, Transform& parent, const MeshPtr& mesh, const MaterialPtr& material, Vector3 position,
          Vector3 scale) {
    GameObject* part = GameObject::Create(name, &parent);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    part->AddComponent<MeshFilter>(mesh);
    part->AddComponent<MeshRenderer>(material);
}

} // namespace

GameObject* Lamp() {
    static const MeshPtr box = MeshFactory::Box(), cylinder = MeshFactory::Cylinder(0.5f, 1.0f, 10);
    static const MaterialPtr iron = Paint("LampIron", {0.18f, 0.18f, 0.2f});
    static const MaterialPtr glass = Paint("LampGlass", {1.0f, 0.85f, 0.55f}, {0.5f, 0.38f, 0.18f});
    GameObject* lamp = GameObject::Create("Lamp");
    Transform& t = lamp->transform();
    // The parts stack upwards from the ground at 0. The post, 1.2 tall around 0.65, reaches from
    // 0.05 inside the foot to 1.25, where the glass begins.
    Part("Foot", t, cylinder, iron, {0, 0.03f, 0}, {0.35f, 0.06f, 0.35f});
    Part("Post", t, cylinder, iron, {0, 0.65f, 0}, {0.06f, 1.2f, 0.06f});
    Part("Glass", t, box, glass, {0, 1.4f, 0}, {0.22f, 0.3f, 0.22f});
    Part("Cap", t, box, iron, {0, 1.58f, 0}, {0.28f, 0.05f, 0.28f});
    GameObject* glow = GameObject::Create("Light", &t);
    // Same height as the middle of the glass, so the light seems to come from it.
    glow->transform().SetLocalPosition({0, 1.4f, 0});
    Light* light = glow->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = {1.0f, 0.78f, 0.45f};
    light->intensity = 2.2f;
    light->range = 12.0f;
    light->SetEnabled(false);
    return lamp;
}

GameObject* SleepingBag() {
    static const MeshPtr capsule = MeshFactory::Capsule(0.5f, 2.0f, 12, 4), box = MeshFactory::Box();
    static const MaterialPtr cloth = Paint("BagCloth", {0.22f, 0.38f, 0.26f});
    static const MaterialPtr pillow = Paint("BagPillow", {0.75f, 0.72f, 0.62f});
    GameObject* bag = GameObject::Create("Sleeping Bag");
    Transform& t = bag->transform();
    // The quarter turn lays the capsule's length along Z. Scaling applies before the turn, so the
    // Z scale of 0.2 becomes the thickness, and a centre at 0.1 rests the bag on the ground.
    GameObject* body = GameObject::Create("Bag", &t);
    body->transform().SetLocalPosition({0, 0.1f, 0});
    body->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    body->transform().SetLocalScale({0.8f, 1.0f, 0.2f});
    body->AddComponent<MeshFilter>(capsule);
    body->AddComponent<MeshRenderer>(cloth);
    Part("Pillow", t, box, pillow, {0, 0.15f, 0.8f}, {0.6f, 0.12f, 0.3f});
    return bag;
}

} // namespace Emberwild::Models
