/*
 * Builds a humanoid body from a table of bones. BuildHumanoidBody walks kBones once, and for each
 * row creates the object under its parent bone, gets collider and mesh from AddShape, adds the
 * rigid body, the joint placed by JointAnchor and the hit box, and finally sets up the hand mount
 * and the ragdoll. Rows refer to each other by position, so the order of the table is part of the
 * design: a parent stands before its children, and the hand is found by a fixed index.
 */
#include "content/player/HumanoidBody.h"

#include "content/models/ModelParts.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/GameLayers.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/player/SurfaceIdentity.h"
#include "game/vitals/HitBox.h"
#include "game/vitals/Ragdoll.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// AddShape and JointAnchor both switch on this, so a new shape needs a case in each.
enum class Shape { Box, Sphere, Capsule };

// One bone: where it sits under its parent bone, its shape (size x, y, z; a
// sphere's radius is x, a capsule's radius x and height y) and its mass.
struct BoneDef {
    // Also read by code: the bone called "Head" is the one that gets the double damage multiplier.
    const char* name;
    // Must be smaller than the row's own index, because the parent is looked up among the bones
    // already built.
    int parent; // index into the table, -1 for the pelvis
    // Measured from centre to centre. For the left shin the heights add up to 0.95 - 0.3 - 0.42 =
    // 0.23, and half its height of 0.42 below that is 0.02, just above the ground.
    Vector3 local;
    Shape shape;
    Vector3 size;
    float mass;
    // Chooses the look's limbMultiplier instead of 1 for the hit box.
    bool limb;
    bool skin;
};

// Arms hang clear of the torso and the thighs clear of each other, so that
// only joined bones touch when the body goes limp.
constexpr BoneDef kBones[] = {
    {"Pelvis", -1, {0, 0.95f, 0}, Shape::Box, {0.34f, 0.2f, 0.2f}, 10, false, false},
    {"Spine", 0, {0, 0.35f, 0}, Shape::Box, {0.4f, 0.5f, 0.22f}, 20, false, false},
    {"Head", 1, {0, 0.42f, 0}, Shape::Sphere, {0.12f, 0, 0}, 5, false, true},
    {"Left Upper Arm", 1, {-0.3f, 0.1f, 0}, Shape::Capsule, {0.06f, 0.3f, 0}, 3, true, false},
    {"Left Forearm", 3, {0, -0.3f, 0}, Shape::Capsule, {0.055f, 0.28f, 0}, 2, true, true},
    {"Right Upper Arm", 1, {0.3f, 0.1f, 0}, Shape::Capsule, {0.06f, 0.3f, 0}, 3, true, false},
    {"Right Forearm", 5, {0, -0.3f, 0}, Shape::Capsule, {0.055f, 0.28f, 0}, 2, true, true},
    {"Left Thigh", 0, {-0.11f, -0.3f, 0}, Shape::Capsule, {0.08f, 0.42f, 0}, 8, true, false},
    {"Left Shin", 7, {0, -0.42f, 0}, Shape::Capsule, {0.07f, 0.42f, 0}, 5, true, false},
    {"Right Thigh", 0, {0.11f, -0.3f, 0}, Shape::Capsule, {0.08f, 0.42f, 0}, 8, true, false},
    {"Right Shin", 9, {0, -0.42f, 0}, Shape::Capsule, {0.07f, 0.42f, 0}, 5, true, false},
};

// Collider and mesh are made from the same size, so what is drawn and what is hit agree. The
// collider goes back to the caller for the hit box.
Collider* AddShape(GameObject& bone, const BoneDef& def, const MaterialPtr& material) {
    Collider* collider = nullptr;
    MeshPtr mesh;
    switch (def.shape) {
    case Shape::Box: {
        auto* box = bone.AddComponent<BoxCollider>();
        box->SetSize(def.size);
        collider = box;
        mesh = MeshFactory::Box(def.size);
        break;
    }
    case Shape::Sphere: {
        auto* sphere = bone.AddComponent<SphereCollider>();
        sphere->SetRadius(def.size.x);
        collider = sphere;
        mesh = MeshFactory::Sphere(def.size.x, 12, 8);
        break;
    }
    case Shape::Capsule: {
        auto* capsule = bone.AddComponent<CapsuleCollider>();
        capsule->SetRadius(def.size.x);
        capsule->SetHeight(def.size.y);
        collider = capsule;
        mesh = MeshFactory::Capsule(def.size.x, def.size.y, 10, 4);
        break;
    }
    }
    bone.AddComponent<MeshFilter>(mesh);
    bone.AddComponent<MeshRenderer>(material);
    return collider;
}

// Where a bone meets its parent, in the bone's own space.
Vector3 JointAnchor(const BoneDef& def) {
    // The head is held at the bottom of its sphere, a capsule at its upper end. The left shin's
    // anchor is 0.21 above its centre at 0.23, so at 0.44, exactly where the thigh ends: 0.65 -
    // 0.21.
    switch (def.shape) {
    case Shape::Sphere: return {0, -def.size.x, 0};
    case Shape::Capsule:
    case Shape::Box: return {0, def.size.y * 0.5f, 0};
    }
    return {};
}

} // namespace

HumanoidBody BuildHumanoidBody(GameObject& parent, EntityEventHandler& hub, NetworkObject& identity,
                               const HumanoidLook& look) {
    GameLayers::Register();
    HumanoidBody body;
    body.root = GameObject::Create("Body", &parent.transform());
    const MaterialPtr skin = Models::Paint("Skin", look.skin);
    const MaterialPtr cloth = Models::Paint("Cloth", look.cloth);
    std::vector<GameObject*> bones;
    std::vector<Rigidbody*> bodies;
    // Both lists grow by one entry per row, which keeps their indices equal to those of kBones.
    for (const BoneDef& def : kBones) {
        Transform* under =
            def.parent < 0 ? &body.root->transform() : &bones[static_cast<std::size_t>(def.parent)]->transform();
        GameObject* bone = GameObject::Create(def.name, under);
        bone->transform().SetLocalPosition(def.local);
        bone->SetLayer(GameLayers::Hitbox);
        Collider* collider = AddShape(*bone, def, def.skin ? skin : cloth);
        auto* rigidbody = bone->AddComponent<Rigidbody>();
        rigidbody->SetMass(def.mass);
        rigidbody->SetIsKinematic(true);
        // The pelvis is the root of the skeleton: it gets no joint, and its body stays enabled
        // even with oneBodyWhileAlive, since the other bones ride on it.
        if (def.parent >= 0) {
            // Off before it is ever created, so its collider joins the pelvis at once.
            if (look.oneBodyWhileAlive) rigidbody->SetEnabled(false);
            auto* joint = bone->AddComponent<CharacterJoint>();
            joint->connectedBody = bodies[static_cast<std::size_t>(def.parent)];
            joint->anchor = JointAnchor(def);
        }
        bone->AddComponent<SurfaceIdentity>(kFleshTexture);
        auto* hitBox = bone->AddComponent<HitBox>();
        hitBox->Collider = collider;
        hitBox->Rigidbody = rigidbody;
        hitBox->ParentPhotonView = &identity;
        hitBox->ParentEntity = &hub;
        // The head is tested first, then limbs; pelvis and spine are left with 1. With the default
        // look a hit of 10 counts 20 on the head, 10 on the torso and 6 on an arm or leg.
        hitBox->m_DamageMultiplier = def.name == std::string_view("Head") ? 2.0f
                                     : def.limb                           ? look.limbMultiplier
                                                                          : 1.0f;
        body.hitBoxes.push_back(hitBox);
        bones.push_back(bone);
        bodies.push_back(rigidbody);
    }
    // Index 6 is the right forearm; a row inserted before it would move the hand to another bone.
    // The forearm ends 0.14 below its centre, so the mount lies 0.02 beyond it.
    GameObject* hand = GameObject::Create("Hand", &bones[6]->transform());
    hand->transform().SetLocalPosition({0, -0.16f, 0.04f});
    body.hand = &hand->transform();
    body.ragdoll = parent.AddComponent<Ragdoll>();
    body.ragdoll->m_Pelvis = bodies[0];
    // The pelvis alone is listed, because the other bones are its descendants and go with it.
    body.ragdoll->m_BonesToReparent = {{&bones[0]->transform(), nullptr}};
    body.ragdoll->m_SurfaceTexture = kFleshTexture;
    // Must be the same flag that switched the bone bodies off above, so that the ragdoll knows
    // which state they are in.
    body.ragdoll->m_OneBodyWhileAlive = look.oneBodyWhileAlive;
    return body;
}

} // namespace Emberwild::Content
