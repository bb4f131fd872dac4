#pragma once
// Vitals of creatures and players: health plus fall damage and the hurt
// reaction (animator parameters and a scream at most once per interval).
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"
#include "game/vitals/GenericVitals.h"

namespace Engine {
class Animator;
}

namespace Emberwild {

class EntityVitals : public GenericVitals {
public:
    float m_MinFallSpeed = 4.0f;  // landing speed from which a landing hurts
    float m_MaxFallSpeed = 15.0f; // landing speed that takes 100 points before resistance
    SoundPlayer m_HurtAudio;
    float m_TimeBetweenScreams = 1.0f; // seconds
    SoundPlayer m_FallDamageAudio;
    Engine::Ref<Engine::Animator> m_Animator; // may be empty
    float m_GetHitMax = 30.0f;                // damage that maps to a full "Get Hit Amount"
    float m_NextTimeCanScream = 0.0f;         // game time

    // Listener of the hub's Land: faster than m_MinFallSpeed hurts in
    // proportion; the fall sound plays whether or not the damage was taken.
    void On_Landed(float landSpeed);
    // Change listener of the hub's Health: reacts to every loss.
    void OnChanged_Health();

protected:
    void Awake() override;
};

} // namespace Emberwild
