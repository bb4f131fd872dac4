/*
 * Builds the furnace, the anvil and two lidded boxes out of scaled blocks. Block supplies one
 * shared box mesh to Part, and Box puts together a body and a hinged lid for both StorageBox and
 * Crate. Materials are function statics, made on the first call and shared by later copies. Each
 * builder returns a root at the given position, with its parts placed relative to the ground below
 * it.
 */
#include "content/models/StationModels.h"

#include "content/models/ModelParts.h"
#include "engine/core/Transform.h"
#include "engine/view/Light.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

GameObject* Block(const char* name, Transform& parent, const MaterialPtr& material, Vector3 position, Vector3 scale) {
    static const MeshPtr box = MeshFactory::Box();
    return Part(name, parent, box, material, position, scale);
}

// Body and a lid hinged at the back top edge: the lid's origin sits on the hinge.
GameObject* Box(const char* name, Vector3 position, Vector3 size, const MaterialPtr& body, const MaterialPtr& trim) {
    // For size (1, 0.6, 0.6) the body is 0.48 high and the hinge lies at y = 0.48, z = -0.3. The
    // lid block, 0.12 high, then closes the box at exactly 0.6.
    GameObject* box = GameObject::Create(name);
    box->transform().SetPosition(position);
    Block("Body", box->transform(), body, {0, size.y * 0.4f, 0}, {size.x, size.y * 0.8f, size.z});
    // A pivot without mesh or scale of its own, so turning it swings the top and the band together
    // without stretching them.
    GameObject* lid = GameObject::Create("Lid", &box->transform());
    lid->transform().SetLocalPosition({0, size.y * 0.8f, -size.z * 0.5f});
    // Pushed forward by half the depth, which puts the block back over the body although the lid's
    // origin is at the rear edge.
    Block("Top", lid->transform(), body, {0, size.y * 0.1f, size.z * 0.5f}, {size.x, size.y * 0.2f, size.z});
    // z = size.z from the hinge is the front face; the band is slightly wider than the box and
    // stands half its thickness proud, so it does not share a surface with the lid.
    Block("Band", lid->transform(), trim, {0, size.y * 0.1f, size.z}, {size.x * 1.02f, size.y * 0.06f, 0.02f});
    return box;
}

} // namespace

GameObject* Furnace(Vector3 position) {
    static const MaterialPtr stone = Paint("FurnaceStone", {0.45f, 0.43f, 0.42f});
    static const MaterialPtr mouth = Paint("FurnaceMouth", {0.08f, 0.06f, 0.05f});
    static const MaterialPtr ember = [] {
        MaterialPtr m = Paint("FurnaceEmber", {1.0f, 0.45f, 0.1f});
        m->emission = {0.9f, 0.35f, 0.05f};
        return m;
    }();
    GameObject* furnace = GameObject::Create("Furnace");
    furnace->transform().SetPosition(position);
    Transform& t = furnace->transform();
    Block("Body", t, stone, {0, 0.55f, 0}, {1.1f, 1.1f, 1.1f});
    // Centred 1.4 up and 0.6 tall, so it starts exactly on the body's top at 1.1.
    Block("Chimney", t, stone, {0, 1.4f, -0.2f}, {0.4f, 0.6f, 0.4f});
    // The body's front is at z = 0.55 and the mouth spans 0.55 to 0.57, so it lies on the stone
    // instead of inside it.
    Block("Mouth", t, mouth, {0, 0.4f, 0.56f}, {0.5f, 0.4f, 0.02f});
    Block("Embers", t, ember, {0, 0.26f, 0.5f}, {0.4f, 0.08f, 0.1f});
    GameObject* fire = GameObject::Create("Fire", &t);
    // In front of the mouth, so the light and the flames start outside the stone body.
    fire->transform().SetLocalPosition({0, 0.45f, 0.62f});
    Light* light = fire->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = {1.0f, 0.55f, 0.25f};
    light->intensity = 2.0f;
    light->range = 6.0f;
    ParticleSystem* flames = fire->AddComponent<ParticleSystem>();
    flames->startColor = {1.0f, 0.6f, 0.15f, 1.0f};
    flames->endColor = {0.6f, 0.1f, 0.0f, 0.0f};
    flames->startSpeed = 0.6f;
    flames->startSize = 0.1f;
    flames->startLifetime = 0.8f;
    // With a life of 0.8 seconds, this keeps about 16 flames alive.
    flames->rateOverTime = 20.0f;
    flames->shapeAngle = 10.0f;
    return furnace;
}

GameObject* Anvil(Vector3 position) {
    static const MaterialPtr iron = Paint("AnvilIron", {0.25f, 0.26f, 0.28f});
    static const MaterialPtr wood = Paint("AnvilStump", {0.36f, 0.24f, 0.14f});
    GameObject* anvil = GameObject::Create("Anvil");
    anvil->transform().SetPosition(position);
    Transform& t = anvil->transform();
    // The blocks stack upwards: stump to 0.6, waist to 0.76, face from 0.75 to 0.89. Changing one
    // height means moving the ones above. The horn overlaps the front end of the face, leaving no
    // gap.
    Block("Stump", t, wood, {0, 0.3f, 0}, {0.5f, 0.6f, 0.5f});
    Block("Waist", t, iron, {0, 0.68f, 0}, {0.22f, 0.16f, 0.3f});
    Block("Face", t, iron, {0, 0.82f, 0}, {0.3f, 0.14f, 0.7f});
    Block("Horn", t, iron, {0, 0.84f, 0.45f}, {0.16f, 0.1f, 0.22f});
    return anvil;
}

GameObject* StorageBox(Vector3 position) {
    static const MaterialPtr planks = Paint("BoxPlanks", {0.55f, 0.38f, 0.2f});
    static const MaterialPtr iron = Paint("BoxIron", {0.3f, 0.3f, 0.32f});
    return Box("Storage Box", position, {1.0f, 0.6f, 0.6f}, planks, iron);
}

GameObject* Crate(Vector3 position) {
    static const MaterialPtr slats = Paint("CrateSlats", {0.62f, 0.5f, 0.3f});
    static const MaterialPtr olive = Paint("CrateBand", {0.3f, 0.35f, 0.2f});
    return Box("Crate", position, {0.8f, 0.7f, 0.8f}, slats, olive);
}

} // namespace Emberwild::Models
