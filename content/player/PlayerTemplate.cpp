/*
 * Assembles the player object that the template system creates copies from. BuildPlayer adds the
 * components in order of need and wires them by pointer, with PlayerEventHandler as the shared hub
 * and PlayerManager as the place where the parts are collected. The helpers lean on that order:
 * AddVitals creates the audio source that the body, the footsteps and the death handler reuse, and
 * AddDeath reads fields of the manager that earlier steps filled. Parts for only one kind of copy,
 * such as the camera branch, the body and the name label, start switched off.
 */
#include "content/player/PlayerTemplate.h"

#include "content/player/BodyAnimator.h"
#include "content/player/HeldItems.h"
#include "content/player/HumanoidBody.h"
#include "content/player/ThirdPersonWeapons.h"
#include "content/player/WornPieces.h"
#include "content/sounds/SynthSounds.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/core/GameLayers.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/EquippedWeaponFeed.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/multiplayer/gui/NickLabel.h"
#include "game/player/CCDrivenController.h"
#include "game/player/CameraAnimator.h"
#include "game/player/FPCameraController.h"
#include "game/player/FootstepPlayer.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerSleepHandler.h"
#include "game/player/RootHeightHandler.h"
#include "game/player/PlayerStats.h"
#include "game/vitals/HealthRelay.h"
#include "game/vitals/PlayerDeathHandler.h"
#include "game/vitals/PlayerVitals.h"
#include "game/vitals/Ragdoll.h"
#include "game/world/RaycastManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// The capsule's centre is raised by half its height, which puts its lower end at the object's
// origin. The humanoid body also has its feet there, so both stand on the same ground.
CCDrivenController* AddMovement(GameObject& player) {
    CharacterController* capsule = player.AddComponent<CharacterController>();
    capsule->SetHeight(kPlayerHeight);
    capsule->SetRadius(0.4f);
    capsule->SetCenter({0.0f, kPlayerHeight * 0.5f, 0.0f});
    capsule->SetSlopeLimit(50.0f);
    capsule->SetStepOffset(0.4f);
    CCDrivenController* movement = player.AddComponent<CCDrivenController>();
    movement->m_Controller = capsule;
    return movement;
}

// Has to run before AddBody, which fetches the audio source added here with GetComponent.
PlayerVitals* AddVitals(GameObject& player, PlayerEventHandler& hub) {
    PlayerVitals* vitals = player.AddComponent<PlayerVitals>();
    vitals->Player = &hub;
    vitals->m_AudioSource = player.AddComponent<AudioSource>();
    // A jump on flat ground lands at about 6.3 m/s (gravity 20, height 1):
    // hurting from 8 m/s leaves jumps free and still hurts falls from 1.6 m up.
    vitals->m_MinFallSpeed = 8.0f;
    vitals->m_MaxFallSpeed = 20.0f;
    return vitals;
}

// The body other clients see: hit boxes, ragdoll, animator and the held models.
HumanoidBody AddBody(GameObject& player, PlayerEventHandler& hub, NetworkObject& identity, PlayerManager& manager) {
    // Uses the default look: limbs count 0.6, and each bone keeps a rigid body of its own while
    // the player is alive.
    HumanoidBody body = BuildHumanoidBody(player, hub, identity);
    PlayerWeapon* weapon = player.AddComponent<PlayerWeapon>();
    // The animator sits on the body's root, while PlayerWeapon sits on the player and holds a
    // pointer to it.
    weapon->animator = AddPlayerBodyAnimator(*body.root);
    weapon->weapons = BuildThirdPersonWeapons(*body.hand, player.GetComponent<AudioSource>());
    manager.weaponManager = weapon;
    manager.characterModel = body.root;
    body.root->SetActive(false); // the owner never sees its own body
    return body;
}

// Shares the given source with the vitals and the death handler instead of adding another.
FootstepPlayer* AddFootsteps(GameObject& player, AudioSource* source) {
    FootstepPlayer* steps = player.AddComponent<FootstepPlayer>();
    steps->m_AudioSource = source;
    // The ground, not the player's own body parts.
    steps->m_Mask = Physics::DefaultRaycastLayers & ~(1 << GameLayers::Hitbox);
    return steps;
}

// Call it after the manager has its look, movement, raycast, footsteps and weapon fields: they are
// read here once, and weaponManager is dereferenced without a check.
PlayerDeathHandler* AddDeath(GameObject& player, GameObject& lookRoot, const HumanoidBody& body, PlayerManager& manager,
                             AudioSource* source) {
    PlayerDeathHandler* death = player.AddComponent<PlayerDeathHandler>();
    death->m_Camera = &lookRoot;
    death->m_PlayerManager = &manager;
    death->m_AudioSource = source;
    death->m_DeathAudio.m_Sounds = Sounds::DeathClips("Player", 2, 260.0f);
    death->m_Ragdoll = body.ragdoll;
    // The parts are of different types, so the list is spelled out as Component pointers to let
    // one loop take them.
    for (Component* part : std::initializer_list<Component*>{manager.mouseLook.Get(), manager.characterController.Get(),
                                                             manager.raycastManager.Get(), manager.footsteps.Get(),
                                                             manager.weaponManager->animator.Get()})
        death->m_BehavioursToDisable.emplace_back(part);
    // Only the movement capsule is listed. The bones' colliders stay out of it, as the ragdoll
    // falls on them.
    death->m_CollidersToDisable = {player.GetComponent<CharacterController>()};
    manager.playerDeathHandler = death;
    return death;
}

// The hub comes first, because the vitals, the body and the camera controller are given its
// address. The body needs both the network identity and the manager, and death is wired after the
// footsteps.
GameObject* BuildPlayer() {
    GameObject* player = GameObject::Create(kPlayerTemplate);
    player->SetTag("Player");
    PlayerEventHandler* hub = player->AddComponent<PlayerEventHandler>();
    CCDrivenController* movement = AddMovement(*player);
    PlayerVitals* vitals = AddVitals(*player, *hub);
    RaycastManager* ray = player->AddComponent<RaycastManager>();
    ray->m_RayLength = 2.5f; // the eye is 1.7 m up: items on the ground must be in reach
    ray->SetEnabled(false);  // the owner's copy switches it on
    NetworkObject* identity = player->AddComponent<NetworkObject>();

    // Three nested objects, so that each effect has a transform of its own: CameraRoot for the
    // crouch height, LookRoot for looking around, and WorldCameraRoot for the head bob and the
    // camera.
    GameObject* cameraRoot = GameObject::Create("CameraRoot", &player->transform());
    cameraRoot->transform().SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    // Relative to the standing height: from an eye at 1.7 m, crouching leads down to 0.9 m.
    cameraRoot->AddComponent<RootHeightHandler>()->m_CrouchOffset = -0.8f;

    GameObject* lookRoot = GameObject::Create("LookRoot", &cameraRoot->transform());
    MouseLook* look = lookRoot->AddComponent<MouseLook>();
    look->m_LookRoot = &lookRoot->transform();
    look->m_PlayerRoot = &player->transform();
    // Degrees per unit of look delta: a touch drag gives pixels, the mouse 0.15 units per pixel.
    look->m_Sensitivity = 1.0f;
    lookRoot->AddComponent<CameraAnimator>();
    GameObject* cameraMount = GameObject::Create("WorldCameraRoot", &lookRoot->transform());
    FPCameraController* camera = cameraMount->AddComponent<FPCameraController>();
    camera->m_Player = hub;
    camera->m_WalkHeadbob.m_AmountX = 0.03f;
    camera->m_WalkHeadbob.m_AmountY = 0.03f;
    camera->m_RunHeadbob.m_AmountX = 0.05f;
    camera->m_RunHeadbob.m_AmountY = 0.05f;
    // Switches off the whole branch below it as well, including the camera mount and the weapon
    // feed that is added to lookRoot further down.
    lookRoot->SetActive(false); // owner's copy only

    PlayerManager* manager = player->AddComponent<PlayerManager>();
    manager->characterController = movement;
    manager->worldCameraRoot = &cameraMount->transform();
    manager->mouseLook = look;
    manager->playerEventHandler = hub;
    manager->raycastManager = ray;
    manager->playerVitals = vitals;
    manager->playerStats = player->AddComponent<PlayerStats>();
    // Refers to the branch just switched off. Its one entry is enough, since the camera parts hang
    // below lookRoot.
    manager->ownerOnly = {lookRoot};
    // Asleep, the body neither walks nor aims at things.
    PlayerSleepHandler* sleep = player->AddComponent<PlayerSleepHandler>();
    // MouseLook is not in the list, so sleeping does not disable looking around through this
    // handler.
    sleep->m_BehavioursToDisable = {movement, ray};
    player->AddComponent<HealthRelay>();
    const HumanoidBody body = AddBody(*player, *hub, *identity, *manager);
    // Built on the body's root, so worn pieces are shown and hidden together with the body.
    manager->equipment = BuildWornPieces(*body.root);
    // AddBody has just set weaponManager and its animator; before that call there would be nothing
    // to copy.
    manager->animator = manager->weaponManager->animator;
    NickLabel* label = player->AddComponent<NickLabel>();
    label->character = &player->transform();
    label->SetEnabled(false); // remote copies only
    manager->nickLabel = label;
    // Stored in the manager before AddDeath, which takes the footsteps from there to disable them
    // on death.
    manager->footsteps = AddFootsteps(*player, vitals->m_AudioSource.Get());
    AddDeath(*player, *lookRoot, body, *manager, vitals->m_AudioSource.Get());
    EquippedWeaponFeed* feed = lookRoot->AddComponent<EquippedWeaponFeed>();
    feed->m_Weapon = manager->weaponManager;
    // Keeps the order of kHeldItems, so that a name's position in the feed is the held index used
    // by the weapon messages.
    feed->m_HeldItems.assign(kHeldItems.begin(), kHeldItems.end());
    return player;
}

} // namespace

// Hands over the builder function, not a finished player.
void RegisterPlayerTemplate() { Templates::Register(kPlayerTemplate, &BuildPlayer); }

} // namespace Emberwild::Content
