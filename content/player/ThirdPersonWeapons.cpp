/*
 * Makes one weapon for each entry of kHeldItems, in that order, so a weapon's place in the
 * returned list is its held index. A model is hung under the hand, given the component that suits
 * it, joined to the one audio source they all share, and then hidden.
 */
#include "content/player/ThirdPersonWeapons.h"

#include "content/models/HeldModels.h"
#include "content/player/HeldItems.h"
#include "content/sounds/SynthSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"
#include "game/multiplayer/WeaponBow.h"
#include "game/multiplayer/WeaponSpear.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Neither looping nor playing on awake, it waits to be played. One burst emits about 10 particles
// (200 a second for 0.05 s) and has faded after some 0.13 s, the duration plus one lifetime.
ParticleSystem* MuzzleFlash(GameObject& muzzle) {
    auto* flash = muzzle.AddComponent<ParticleSystem>();
    flash->playOnAwake = false;
    flash->looping = false;
    flash->duration = 0.05f;
    flash->rateOverTime = 200.0f;
    flash->startLifetime = 0.08f;
    flash->startSpeed = 4.0f;
    flash->startSize = 0.06f;
    flash->startColor = {1.0f, 0.85f, 0.4f};
    return flash;
}

// The bow and the spear are picked by index because they need classes of their own. For the rest
// the model decides: one with a muzzle gets a flash and a shot sound, one without gets a swing.
WeaponBase* AddWeapon(const Models::HeldModel& model, int index) {
    if (index == HeldIndex("Bow")) {
        auto* bow = model.root->AddComponent<WeaponBow>();
        bow->arrow = model.arrow;
        bow->m_FireAudio.m_Sounds = {Sounds::Shot("Bow Fire 1", 0.2f, 0.3f)};
        return bow;
    }
    if (index == HeldIndex("Spear")) {
        auto* spear = model.root->AddComponent<WeaponSpear>();
        spear->mesh = model.spearMesh->GetComponent<MeshRenderer>();
        return spear;
    }
    auto* weapon = model.root->AddComponent<WeaponBase>();
    if (model.muzzle) {
        weapon->m_MuzzleFlash = MuzzleFlash(*model.muzzle);
        weapon->m_FireAudio.m_Sounds = {Sounds::Shot("Pistol Fire 1", 0.3f, 0.9f)};
    } else {
        weapon->m_FireAudio.m_Sounds = {Sounds::Shot("Swing 1", 0.15f, 0.2f)};
    }
    return weapon;
}

} // namespace

std::vector<Ref<WeaponBase>> BuildThirdPersonWeapons(Transform& hand, AudioSource* source) {
    std::vector<Ref<WeaponBase>> weapons;
    for (int index = 0; index < static_cast<int>(kHeldItems.size()); ++index) {
        const Models::HeldModel model = Models::BuildHeldModel(index);
        model.root->transform().SetParent(&hand, false);
        WeaponBase* weapon = AddWeapon(model, index);
        weapon->m_AudioSource = source;
        model.root->SetActive(false);
        weapons.emplace_back(weapon);
    }
    return weapons;
}

} // namespace Emberwild::Content
