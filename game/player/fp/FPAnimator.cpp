/*
 * Turns the draw and holster messages of an FPObject into animator triggers and sends the speed
 * floats. Start finds the components beside it, lets the derived kind connect its weapon through
 * InitializeKind, and subscribes last; after that the messages drive everything.
 */
#include "game/player/fp/FPAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPObject.h"

namespace Emberwild {

void FPAnimator::Start() {
    if (m_Initialized) return;
    m_Object = GetComponent<FPObject>();
    if (!m_Animator) m_Animator = GetComponent<Engine::Animator>();
    // When the object is missing or the kind refuses, draw and holster stay unbound and
    // m_Initialized stays false.
    if (!m_Object || !InitializeKind()) return;
    m_Object->Draw.AddListener(BindTo<void()>(this, &FPAnimator::On_Draw));
    m_Object->Holster.AddListener(BindTo<void()>(this, &FPAnimator::On_Holster));
    if (PlayerEventHandler* hub = Player()) {
        hub->Sleep.AddStopListener(BindTo<void()>(this, &FPAnimator::On_Revived));
        hub->Respawn.AddListener(BindTo<void()>(this, &FPAnimator::On_Revived));
    }
    ApplyFloats();
    m_Initialized = true;
}

void FPAnimator::ListenToAim() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    const auto aim = [this](bool on) {
        // Tested when the message arrives, not when subscribing: the aim belongs to the player,
        // and a weapon that is put away must not react to it.
        if (m_Object && m_Object->IsEnabled) OnAim(on);
    };
    hub->Aim.AddStartListener(BindTo<void()>(this, 1, [aim] { aim(true); }));
    hub->Aim.AddStopListener(BindTo<void()>(this, 2, [aim] { aim(false); }));
}

void FPAnimator::ReportMissingWeapon(const char* kind) {
    Engine::Log::Error(std::string("The animator is of type ") + kind + ", but no " + kind +
                       " script found on this game object!");
}

void FPAnimator::SetFloat(const char* name, float value) {
    if (m_Animator) m_Animator->SetFloat(name, value);
}

void FPAnimator::SetTrigger(const char* name) {
    if (m_Animator) m_Animator->SetTrigger(name);
}

void FPAnimator::ApplyFloats() {
    SetFloat("Draw Speed", m_DrawSpeed);
    SetFloat("Holster Speed", m_HolsterSpeed);
    ApplyKindFloats();
}

// A holster the animator had no frame to play (the object goes inactive at
// once when switched instantly) must not play after the next draw.
void FPAnimator::On_Draw() {
    ApplyFloats();
    if (m_Animator) m_Animator->ResetTrigger("Holster");
    SetTrigger("Draw");
}

void FPAnimator::On_Holster() {
    // The mirror case of On_Draw: a draw that has not played yet must not follow the holster.
    if (m_Animator) m_Animator->ResetTrigger("Draw");
    SetTrigger("Holster");
}

void FPAnimator::On_Revived() {
    // An object that is put away gets its floats at its next draw instead.
    if (m_Object && m_Object->IsEnabled) ApplyFloats();
}

} // namespace Emberwild
