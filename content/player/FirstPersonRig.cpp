/*
 * Builds what the local player sees in hand: a second camera, a manager, and below them one object
 * for each name in kHeldItems. BuildFirstPersonRig sets up the camera and calls AddObject with
 * each held index; AddObject makes the chain object, Pivot, Motion, model, and then picks a
 * builder by index. That builder adds the animator with its controller, the item's behaviour and
 * its sounds, and returns the behaviour as an FPObject, which AddObject names and numbers. Order
 * matters inside AddObject: the model is in place before the pistol measures its muzzle, and the
 * layer is set once the children exist.
 */
#include "content/player/FirstPersonRig.h"

#include <string>

#include "content/models/FirstPersonModels.h"
#include "content/player/FPControllers.h"
#include "content/player/HeldItems.h"
#include "content/player/ProjectileTemplates.h"
#include "content/sounds/SynthSounds.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/ParticleSystem.h"
#include "game/core/GameLayers.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/player/fp/FPAnimator.h"
#include "game/player/fp/FPBow.h"
#include "game/player/fp/FPBowAnimator.h"
#include "game/player/fp/FPHitscan.h"
#include "game/player/fp/FPHitscanAnimator.h"
#include "game/player/fp/FPHitscanEventHandler.h"
#include "game/player/fp/FPManager.h"
#include "game/player/fp/FPMotion.h"
#include "game/player/fp/FPMeleeAnimator.h"
#include "game/player/fp/FPMeleeEventHandler.h"
#include "game/player/fp/FPSpear.h"
#include "game/player/fp/FPSpearAnimator.h"
#include "game/player/fp/FPTool.h"
#include "game/player/fp/FPTorch.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// A layer belongs to a single object and is not inherited, hence the walk down the tree. It
// reaches only children that exist at the time of the call; one added later keeps the layer it was
// created with.
void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

// The values in which the melee items differ; what they share is set in AddMelee.
struct MeleeTuning {
    SoundType sound;
    float damage;
    float time;
    std::vector<ToolPurpose> purposes; // empty: a weapon that gathers nothing
    // Read only when purposes is not empty, so the zeros given to the machete and the hammer have
    // no effect.
    float efficiency;
};

// The cases are positions in kHeldItems, so the two must stay in step. Index 1, the iron axe,
// gives 25 damage, 0.85 s between attacks and wood cutting at efficiency 1, where the stone axe at
// index 0 has 15 damage and 0.5. The machete trades gathering for pace: 30 damage with 0.6 s
// between attacks.
MeleeTuning TuningOf(int heldIndex) {
    switch (heldIndex) {
    case 0: return {SoundType::Chop, 15.0f, 0.85f, {ToolPurpose::CutWood}, 0.5f};
    case 1: return {SoundType::Chop, 25.0f, 0.85f, {ToolPurpose::CutWood}, 1.0f};
    case 2: return {SoundType::Hit, 15.0f, 0.85f, {ToolPurpose::BreakRocks}, 0.5f};
    case 3: return {SoundType::Hit, 25.0f, 0.85f, {ToolPurpose::BreakRocks}, 1.0f};
    case 4: return {SoundType::Chop, 30.0f, 0.6f, {}, 0.0f};
    default: return {SoundType::Hit, 10.0f, 0.85f, {}, 0.0f}; // the building hammer
    }
}

// Adds either an FPTool or a plain FPMelee, never both. A tool is also an FPMelee, so after its
// two extra fields are set the common settings are written through one pointer.
FPObject* AddMelee(GameObject& object, int heldIndex, PlayerWeapon* weapon) {
    object.AddComponent<Animator>(MeleeController());
    object.AddComponent<FPMeleeAnimator>();
    const MeleeTuning t = TuningOf(heldIndex);
    FPMelee* melee = nullptr;
    if (!t.purposes.empty()) {
        FPTool* tool = object.AddComponent<FPTool>();
        tool->m_ToolPurposes = t.purposes;
        tool->m_Efficiency = t.efficiency;
        melee = tool;
    } else {
        melee = object.AddComponent<FPMelee>();
    }
    melee->m_EventHandler = object.AddComponent<FPMeleeEventHandler>();
    // 0.5 m against the 0.4 m capsule would leave a tenth of a metre to hit with.
    melee->m_MaxReach = 1.2f;
    melee->m_DamagePerHit = t.damage;
    melee->m_TimeBetweenAttacks = t.time;
    melee->m_SoundType = t.sound;
    melee->m_WeaponManager = weapon;
    melee->m_AudioSource = object.AddComponent<AudioSource>();
    melee->m_AttackAudio.m_Sounds =
        Sounds::SurfaceClips("Swing", "Woosh", 2, {.brightness = 0.2f, .ringSeconds = 0.2f});
    return melee;
}

FPObject* AddTorch(GameObject& object, Transform& pivot) {
    object.AddComponent<Animator>(TorchController());
    FPTorch* torch = object.AddComponent<FPTorch>();
    object.AddComponent<FPAnimator>();
    // Hung on the clip-driven pivot beside the Motion object, not below it: the light follows the
    // animation clips but not the sway and bob.
    GameObject* flame = GameObject::Create("Flame Light", &pivot);
    flame->transform().SetLocalPosition({0.0f, 0.35f, 0.0f});
    Light* light = flame->AddComponent<Light>();
    light->color = {1.0f, 0.7f, 0.4f, 1.0f};
    torch->m_Light = light;
    torch->m_AudioSource = object.AddComponent<AudioSource>();
    torch->m_AudioSource->SetLoop(true);
    // SurfaceClips returns a list and the source takes one clip, so front() needs at least one
    // entry; one is asked for.
    torch->m_AudioSource->SetClip(
        Sounds::SurfaceClips("Torch", "Fire", 1, {.brightness = 0.1f, .ringSeconds = 1.0f}).front());
    // The loop starts silent. FPTorch holds both this source and the light, so the two can be
    // changed together.
    torch->m_AudioSource->SetVolume(0.0f);
    return torch;
}

// What shots may hit: not the held objects, and not the players' movement
// capsules, which wrap their hit boxes and would take every hit on a player.
constexpr int kWorldMask = Physics::DefaultRaycastLayers & ~(1 << GameLayers::FirstPerson) & ~(1 << GameLayers::Player);

FPObject* AddBow(GameObject& object) {
    object.AddComponent<Animator>(BowController());
    FPBow* bow = object.AddComponent<FPBow>();
    object.AddComponent<FPBowAnimator>();
    bow->m_Mask = kWorldMask;
    // The projectile comes from a template constant; BuildFirstPersonRig registers the projectile
    // templates before it builds an item that refers to them.
    bow->m_ArrowPrefab = kArrowTemplate;
    bow->m_SpawnOffset = {0.0f, 0.1f, 0.4f};
    bow->m_AudioSource = object.AddComponent<AudioSource>();
    bow->m_ReleaseAudio.m_Sounds = {Sounds::Shot("Bow Release", 0.2f, 0.3f)};
    bow->m_StretchAudio.m_Sounds =
        Sounds::SurfaceClips("Bow", "Stretch", 1, {.brightness = 0.15f, .ringSeconds = 0.4f});
    return bow;
}

// Set up like the bow, with the same mask, but with its own template and a spawn offset higher and
// further forward: 0.3 and 0.5 against 0.1 and 0.4.
FPObject* AddSpear(GameObject& object) {
    object.AddComponent<Animator>(SpearController());
    FPSpear* spear = object.AddComponent<FPSpear>();
    object.AddComponent<FPSpearAnimator>();
    spear->m_Mask = kWorldMask;
    spear->m_SpearPrefab = kSpearTemplate;
    spear->m_SpawnOffset = {0.0f, 0.3f, 0.5f};
    spear->m_AudioSource = object.AddComponent<AudioSource>();
    spear->m_ThrowAudio.m_Sounds =
        Sounds::SurfaceClips("Spear", "Throw", 1, {.brightness = 0.2f, .ringSeconds = 0.25f});
    return spear;
}

// One short burst: 600 particles a second for 0.03 s makes about 18, each living 0.06 s, so the
// last is gone about 0.09 s after the start. At speed 1.5 a particle travels some 0.09 m, fading
// to zero alpha on the way.
ParticleSystem* AddMuzzleFlash(GameObject& muzzle) {
    ParticleSystem* flash = muzzle.AddComponent<ParticleSystem>();
    flash->looping = false;
    flash->playOnAwake = false;
    flash->duration = 0.03f;
    flash->startLifetime = 0.06f;
    flash->startSpeed = 1.5f;
    flash->startSize = 0.04f;
    flash->startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    flash->endColor = {1.0f, 0.4f, 0.1f, 0.0f};
    flash->rateOverTime = 600.0f;
    flash->shapeAngle = 15.0f;
    flash->shapeRadius = 0.01f;
    flash->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear); // it began as it was added
    return flash;
}

// The muzzle may be null, when the model has none. The pistol is still complete then, but has no
// flash assigned and keeps the default tracer offset.
FPObject* AddPistol(GameObject& object, PlayerWeapon* weapon, GameObject* muzzle) {
    object.AddComponent<Animator>(HitscanController());
    FPHitscan* pistol = object.AddComponent<FPHitscan>();
    object.AddComponent<FPHitscanAnimator>();
    pistol->m_AnimEventHandler = object.AddComponent<FPHitscanEventHandler>();
    pistol->m_FireMode = FireMode::SemiAuto;
    pistol->m_Mask = kWorldMask;
    pistol->m_RayImpact.m_MaxDamage = 35.0f;
    pistol->m_RayImpact.m_MaxImpulse = 15.0f;
    pistol->m_NormalSpread = 1.5f;
    pistol->m_AimSpread = 0.4f;
    pistol->m_WeaponManager = weapon;
    pistol->m_ShellPrefab = kShellTemplate;
    // The shell waits for an event in the clip, so this choice relies on HitscanController's fire
    // clips carrying the "SpawnObject" event for "Shell".
    pistol->m_ShellSpawnMethod = ShellSpawnMethod::OnAnimationEvent;
    pistol->m_Tracer = kTracerTemplate;
    if (muzzle) {
        pistol->m_MuzzleFlash = AddMuzzleFlash(*muzzle);
        // Stored in the pistol's own space, so that it holds wherever the player moves or turns.
        // It is measured once, in the pose at build time, which is why the model must already be
        // parented and scaled: a muzzle 0.2 ahead of an unshifted, unturned model root comes out
        // 0.12 ahead after the 0.6 scale.
        pistol->m_TracerOffset = object.transform().InverseTransformPoint(muzzle->transform().position());
    }
    pistol->m_AudioSource = object.AddComponent<AudioSource>();
    pistol->m_FireAudio.m_Sounds = {Sounds::Shot("Pistol Shot", 0.25f, 0.8f)};
    return pistol;
}

// Small on purpose: the view's look input is in degrees a frame.
void AddMotion(GameObject& object, Transform& pivot, GameObject* model) {
    FPMotion* motion = object.AddComponent<FPMotion>();
    // AddObject passes the object named "Motion" here, not the one named by kFPPivot, which
    // belongs to the clips.
    motion->m_Pivot = &pivot;
    // An item without a model still gets its motion; m_Model just keeps its default.
    if (model) motion->m_Model = &model->transform();
    motion->m_MovementSway.Magnitude = {0.002f, 0.002f};
    motion->m_MovementSway.LerpSpeed = 6.0f;
    motion->m_RotationSway.Magnitude = {0.4f, 0.4f};
    motion->m_RotationSway.LerpSpeed = 6.0f;
    // Gives both axes the same amount. Walking and aiming share the speed 0.18 and differ only in
    // amount, 0.012 against 0.004, a third of the movement while aiming.
    const auto bob = [](TrigonometricBob& b, float speed, float amount) {
        b.m_Speed = speed;
        b.m_AmountX = amount;
        b.m_AmountY = amount;
    };
    bob(motion->m_WalkBob, 0.18f, 0.012f);
    bob(motion->m_AimBob, 0.18f, 0.004f);
    bob(motion->m_RunBob, 0.16f, 0.025f);
    motion->m_LandBob.m_MaxBobDuration = 0.15f;
    motion->m_LandBob.m_MaxBobAmount = -0.06f;
    motion->m_RunOffset.m_Position = {0.05f, -0.06f, 0.0f};
    motion->m_RunOffset.m_Rotation = {10.0f, -20.0f, 0.0f};
    motion->m_JumpOffset.m_Position = {0.0f, 0.03f, 0.0f};
    motion->m_JumpOffset.m_Rotation = {-5.0f, 0.0f, 0.0f};
    // By far the largest shift of the four: the item's origin already sits at least 0.2 below the
    // view's centre, and this takes it about 0.4 lower still.
    motion->m_OnLadderOffset.m_Position = {0.0f, -0.4f, 0.0f};
    motion->m_OnLadderOffset.m_Rotation = {30.0f, 0.0f, 0.0f};
    motion->m_TooCloseOffset.m_Position = {0.05f, -0.1f, -0.1f};
    motion->m_TooCloseOffset.m_Rotation = {-30.0f, 20.0f, 0.0f};
}

// Expects an index inside kHeldItems and does not check it. The index decides the name, the model,
// the position and the behaviour alike.
FPObject* AddObject(GameObject& root, int heldIndex, PlayerWeapon* weapon) {
    const std::string name(kHeldItems[static_cast<std::size_t>(heldIndex)]);
    GameObject* object = GameObject::Create(name, &root.transform());
    // Lower right of the view, the business end up and away; the pistol is
    // small, so it sits higher and nearer to stay in sight.
    object->transform().SetLocalPosition(heldIndex == 9 ? Vector3{0.2f, -0.2f, 0.5f} : Vector3{0.3f, -0.38f, 0.7f});
    object->transform().SetLocalRotation(Quaternion::Euler(15.0f, -15.0f, 10.0f));
    // The clips move the pivot, so it is there before the animator binds its
    // tracks; the held motion moves its own transform below it.
    GameObject* pivot = GameObject::Create(kFPPivot, &object->transform());
    GameObject* motion = GameObject::Create("Motion", &pivot->transform());
    // The root can be null; the steps below then skip the parenting and scaling, and the item
    // works without a visible model. The muzzle is used for the pistol alone.
    const Models::HeldModel held = Models::BuildFirstPersonModel(heldIndex);
    GameObject* model = held.root;
    if (model) {
        model->transform().SetParent(&motion->transform(), false);
        model->transform().SetLocalScale(Vector3::One() * 0.6f);
    }
    AddMotion(*object, motion->transform(), model);
    // The ranges repeat the order of kHeldItems. With its ten entries each index has a branch of
    // its own; an eleventh would land in the last one and be a plain FPObject until it is given a
    // builder here.
    FPObject* fp = heldIndex <= 5   ? AddMelee(*object, heldIndex, weapon)
                   : heldIndex == 6 ? AddTorch(*object, pivot->transform())
                   : heldIndex == 7 ? AddBow(*object)
                   : heldIndex == 8 ? AddSpear(*object)
                   : heldIndex == 9 ? AddPistol(*object, weapon, held.muzzle)
                                    : object->AddComponent<FPObject>();
    fp->m_ObjectName = name;
    fp->m_ObjectID = heldIndex;
    // Comes last so that it also covers the model and the torch's light object. The first-person
    // camera draws this layer only, so a child left out would not appear in its picture.
    SetLayerRecursively(*object, GameLayers::FirstPerson);
    return fp;
}

} // namespace

// The weapon pointer is handed on to the manager, the melee items and the pistol, which keep it as
// a link.
FPManager* BuildFirstPersonRig(GameObject& worldCameraRoot, PlayerWeapon* weapon) {
    RegisterProjectileTemplates();
    GameObject* root = GameObject::Create("FPCamera", &worldCameraRoot.transform());
    Camera* camera = root->AddComponent<Camera>();
    // Drawn after cameras of lower depth. Clearing only the depth keeps their picture and lets the
    // held item cover a wall that is nearer than the item itself.
    camera->depth = 1.0f;
    camera->clearFlags = Camera::ClearFlags::DepthOnly;
    camera->cullingMask = 1u << GameLayers::FirstPerson;
    camera->fieldOfView = 45.0f;
    camera->nearClipPlane = 0.05f;
    FPManager* manager = root->AddComponent<FPManager>();
    manager->m_FPCamera = camera;
    manager->m_NormalFOV = 65.0f; // the forest camera's
    manager->m_WeaponManager = weapon;
    // The loop counter becomes the held index. The returned pointers are dropped, as the objects
    // live on as children of the root.
    for (int i = 0; i < static_cast<int>(kHeldItems.size()); ++i) AddObject(*root, i, weapon);
    return manager;
}

} // namespace Emberwild::Content
