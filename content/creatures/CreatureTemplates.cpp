/*
 * Builds the deer and the cannibal as object trees and registers both builders under their
 * template paths. Each builder starts with BuildCreatureRoot, which returns the hub, identity and
 * death handler that the body is then wired to. The deer is put together here part by part and
 * dies as a ragdoll, while the cannibal takes its body from BuildHumanoidBody and dies by
 * animation. The animator and the mind come last, since the mind is given the finished head.
 */
#include "content/creatures/CreatureTemplates.h"

#include "content/models/ModelParts.h"
#include "content/creatures/CreatureBrains.h"
#include "content/creatures/CreatureControllers.h"
#include "content/player/HumanoidBody.h"
#include "content/sounds/SynthSounds.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/AIEventHandler.h"
#include "game/core/GameLayers.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/player/SurfaceIdentity.h"
#include "game/vitals/AnimalVitals.h"
#include "game/vitals/EntityDeathHandler.h"
#include "game/vitals/HealthRelay.h"
#include "game/vitals/HitBox.h"
#include "game/vitals/Ragdoll.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Plain pointers into the new root's components, handed on so that the builders need not look them
// up again.
struct Creature {
    GameObject* root;
    AIEventHandler* hub;
    NetworkObject* identity;
    EntityDeathHandler* death;
};

// Vitals and the death handler share one AudioSource. The name labels both the object and its
// death clips, so renaming a creature renames its sounds too.
Creature BuildCreatureRoot(const char* name, float deathPitchHz, float destroyTimer) {
    // Layers are registered before any part is made, because DeerPart assigns GameLayers::Hitbox.
    GameLayers::Register();
    GameObject* root = GameObject::Create(name);
    auto* hub = root->AddComponent<AIEventHandler>();
    auto* source = root->AddComponent<AudioSource>();
    auto* vitals = root->AddComponent<AnimalVitals>();
    vitals->m_AudioSource = source;
    vitals->m_HealthRegeneration.m_Enabled = false; // a wounded animal stays wounded
    auto* identity = root->AddComponent<NetworkObject>();
    root->AddComponent<HealthRelay>();
    auto* death = root->AddComponent<EntityDeathHandler>();
    death->m_AudioSource = source;
    death->m_DeathAudio.m_Sounds = Sounds::DeathClips(name, 2, deathPitchHz);
    death->m_DestroyTimer = destroyTimer;
    return {root, hub, identity, death};
}

// One part of the deer: a kinematic body with its hit box, joined to `joinedTo`.
Rigidbody* DeerPart(const Creature& deer, GameObject& parent, const char* name, Vector3 at, Vector3 boxSize,
                    bool capsule, float multiplier, Rigidbody* joinedTo, Vector3 anchor, const MaterialPtr& fur) {
    GameObject* part = GameObject::Create(name, &parent.transform());
    part->transform().SetLocalPosition(at);
    part->SetLayer(GameLayers::Hitbox);
    Collider* collider = nullptr;
    // For a capsule boxSize is reused: x is the radius, y the height, and z is ignored, which is
    // why the legs pass 0 there.
    if (capsule) {
        auto* leg = part->AddComponent<CapsuleCollider>();
        leg->SetRadius(boxSize.x);
        leg->SetHeight(boxSize.y);
        collider = leg;
        part->AddComponent<MeshFilter>(MeshFactory::Capsule(boxSize.x, boxSize.y, 8, 4));
    } else {
        auto* box = part->AddComponent<BoxCollider>();
        box->SetSize(boxSize);
        collider = box;
        part->AddComponent<MeshFilter>(MeshFactory::Box(boxSize));
    }
    part->AddComponent<MeshRenderer>(fur);
    auto* body = part->AddComponent<Rigidbody>();
    // Trunk and head weigh 20 each and the four legs 6 each, so the deer totals 64.
    body->SetMass(capsule ? 6.0f : 20.0f);
    body->SetIsKinematic(true);
    if (joinedTo) {
        body->SetEnabled(false); // rides on the trunk's body while alive (Ragdoll::m_OneBodyWhileAlive)
        auto* joint = part->AddComponent<CharacterJoint>();
        joint->connectedBody = joinedTo;
        // The anchor is in the part's own space. A leg is 0.8 high, so {0, 0.4, 0} is its top end,
        // where the hip belongs; the head's anchor is the lower rear edge of its box.
        joint->anchor = anchor;
    }
    part->AddComponent<SurfaceIdentity>(kFleshTexture);
    auto* hitBox = part->AddComponent<HitBox>();
    // The hit box refers to the creature's hub and identity on the root, so parts differ only in
    // their collider, body and damage multiplier.
    hitBox->Collider = collider;
    hitBox->Rigidbody = body;
    hitBox->ParentPhotonView = deer.identity;
    hitBox->ParentEntity = deer.hub;
    hitBox->m_DamageMultiplier = multiplier;
    return body;
}

GameObject* BuildDeer() {
    const Creature deer = BuildCreatureRoot("Deer", 520.0f, 60.0f);
    const MaterialPtr fur = Models::Paint("Deer Fur", {0.55f, 0.38f, 0.22f});
    GameObject& root = *deer.root;
    // The trunk comes first because the head and legs are its children and join to its body. It
    // alone has no joint, so its body stays enabled.
    Rigidbody* body = DeerPart(deer, root, "Body", {0, 1.0f, 0}, {0.45f, 0.45f, 1.3f}, false, 1.0f, nullptr, {}, fur);
    GameObject& trunk = body->gameObject();
    DeerPart(deer, trunk, "Head", {0, 0.5f, 0.85f}, {0.22f, 0.26f, 0.4f}, false, 2.0f, body, {0, -0.13f, -0.2f}, fur);
    // Offsets are from the trunk's centre at 1.0 m: a leg's centre stands at 1.0 - 0.6 = 0.4 m,
    // half its height, so the feet meet the root's origin.
    const std::pair<const char*, Vector3> legs[] = {{"Front Left Leg", {-0.16f, -0.6f, 0.5f}},
                                                    {"Front Right Leg", {0.16f, -0.6f, 0.5f}},
                                                    {"Back Left Leg", {-0.16f, -0.6f, -0.5f}},
                                                    {"Back Right Leg", {0.16f, -0.6f, -0.5f}}};
    for (const auto& [name, at] : legs)
        DeerPart(deer, trunk, name, at, {0.06f, 0.8f, 0}, true, 0.5f, body, {0, 0.4f, 0}, fur);
    auto* ragdoll = root.AddComponent<Ragdoll>();
    ragdoll->m_Pelvis = body;
    ragdoll->m_SurfaceTexture = kFleshTexture;
    ragdoll->m_OneBodyWhileAlive = true;
    deer.death->m_EnableRagdoll = true;
    deer.death->m_Ragdoll = ragdoll;
    auto* animator = root.AddComponent<Animator>(DeerController());
    // The head is looked up by name and dereferenced at once, so this string must match the name
    // given to DeerPart above.
    AddDeerMind(root, *animator, *trunk.transform().Find("Head"));
    return deer.root;
}

GameObject* BuildCannibal() {
    const Creature cannibal = BuildCreatureRoot("Cannibal", 180.0f, 30.0f);
    const HumanoidBody body =
        BuildHumanoidBody(*cannibal.root, *cannibal.hub, *cannibal.identity,
                          {.skin = {0.62f, 0.45f, 0.34f}, .cloth = {0.30f, 0.22f, 0.15f}, .oneBodyWhileAlive = true});
    // The animator sits on the humanoid body's root, and the death handler and the mind must both
    // be given this same one.
    auto* animator = body.root->AddComponent<Animator>(CannibalController());
    cannibal.death->m_EnableDeathAnim = true;
    cannibal.death->m_Animator = animator;
    cannibal.death->m_SendRpc = true;
    // This path has to match the hierarchy made by BuildHumanoidBody, as the result is
    // dereferenced without a test.
    AddCannibalMind(*cannibal.root, *animator, *body.root->transform().Find("Pelvis/Spine/Head"));
    return cannibal.root;
}

} // namespace

void RegisterCreatureTemplates() {
    Templates::Register(kDeerTemplate, &BuildDeer);
    Templates::Register(kCannibalTemplate, &BuildCannibal);
}

} // namespace Emberwild::Content
