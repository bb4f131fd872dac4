#pragma once
#include <functional>

// One third-person weapon model in a remote player's hands, with its firing
// sound and muzzle flash.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"

namespace Engine {
class AudioSource;
class ParticleSystem;
} // namespace Engine

namespace Emberwild {

class WeaponBase : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_FireAudio;
    Engine::Ref<Engine::ParticleSystem> m_MuzzleFlash;

    virtual void ShotEffects();

protected:
    // Hides a part now and shows it `seconds` later; a new call restarts the wait.
    void HideFor(float seconds, std::function<void(bool shown)> show);

private:
    Engine::Routine ShowLater(float seconds, std::function<void(bool)> show);
    Engine::RoutineHandle m_Showing;
};

} // namespace Emberwild
