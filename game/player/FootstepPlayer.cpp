/*
 * Turns the player's movement into surface-dependent sounds. Each physics step adds the distance
 * covered on the ground, and once a step length is exceeded the next foot sounds; jumps and
 * landings arrive as hub messages instead. All three paths ask SurfaceBelow first and stay silent
 * when it finds nothing. A landing loud enough to be heard also restarts the distance count, so a
 * footstep does not follow right on top of it.
 */
#include "game/player/FootstepPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/AudioUtils.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/player/SurfaceDatabase.h"

namespace Emberwild {

void FootstepPlayer::Start() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    hub->Jump.AddStartListener(BindTo<void()>(this, &FootstepPlayer::OnStart_Jump));
    hub->Land.AddListener(BindTo<void(float)>(this, &FootstepPlayer::On_Land));
    AudioUtils* audio = GameController::Audio.Get();
    if (!audio) return;
    Engine::Transform* root = &hub->transform();
    // A source that is already assigned is kept; only a missing one is created, 0.2 to the side of
    // the player's root.
    if (!m_LeftFootSource)
        m_LeftFootSource = audio->CreateAudioSource("Left Foot Footstep", root, {-0.2f, 0, 0}, false, 1.0f, 3.0f);
    if (!m_RightFootSource)
        m_RightFootSource = audio->CreateAudioSource("Right Foot Footstep", root, {0.2f, 0, 0}, false, 1.0f, 3.0f);
}

const SurfaceData* FootstepPlayer::SurfaceBelow() const {
    const SurfaceDatabase* database = GameController::SurfaceDatabase.get();
    PlayerEventHandler* hub = Player();
    if (!database) {
        Engine::Log::Warning("No surface database found! can't play any footsteps...");
        return nullptr;
    }
    if (!hub) return nullptr;
    // The ray starts slightly above the feet so that it does not begin in or under the floor. With
    // its length of 1 it reaches 0.9 below the player's position.
    const Engine::Vector3 origin = hub->transform().position() + Engine::Vector3::Up() * 0.1f;
    return database->GetSurfaceData(origin, Engine::Vector3::Down(), 1.0f, m_Mask);
}

void FootstepPlayer::FixedUpdate() {
    PlayerEventHandler* hub = Player();
    if (!hub || !hub->IsGrounded.Get()) return;
    // At 4 units per second and a 0.02 s step this adds 0.08, so a walking step of 1.7 is passed
    // on the 22nd step, at 1.76. The excess is dropped by the reset to zero.
    m_AccumulatedDistance += hub->Velocity.Get().Magnitude() * Engine::Time::fixedDeltaTime();
    const float stepLength = hub->Run.Active() ? m_RunStepLength : m_WalkStepLength;
    if (m_AccumulatedDistance > stepLength) {
        PlayFootstep();
        m_AccumulatedDistance = 0.0f;
    }
}

void FootstepPlayer::PlayFootstep() {
    const SurfaceData* surface = SurfaceBelow();
    PlayerEventHandler* hub = Player();
    // Leaving before the feet are swapped means a step without a surface does not use up a foot's
    // turn.
    if (!surface || !hub) return;
    Engine::AudioSource* source = nullptr;
    if (m_LastFroundedFoot == FootType::Left) {
        source = m_RightFootSource.Get();
        m_LastFroundedFoot = FootType::Right;
    } else {
        source = m_LeftFootSource.Get();
        m_LastFroundedFoot = FootType::Left;
    }
    const float factor = hub->Run.Active() ? m_RunVolumeFactor : m_WalkVolumeFactor;
    surface->m_FootstepSounds.Play(m_FootstepSelectionMethod, source, factor);
}

void FootstepPlayer::OnStart_Jump() {
    // The hub keeps calling this listener while the component is disabled, so the state has to be
    // tested here.
    if (!isActiveAndEnabled()) return;
    if (const SurfaceData* surface = SurfaceBelow())
        surface->m_JumpSounds.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
}

void FootstepPlayer::On_Land(float landSpeed) {
    if (!isActiveAndEnabled()) return;
    const SurfaceData* surface = SurfaceBelow();
    // A landing below the threshold makes no sound and also leaves the accumulated distance as it
    // was.
    if (!surface || landSpeed < m_LandSpeedThreeshold) return;
    surface->m_LandSounds.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
    m_AccumulatedDistance = 0.0f;
}

} // namespace Emberwild
