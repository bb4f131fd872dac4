#pragma once
// Steps, jumps and landings of the player, sounding like the surface under
// the feet: one positioned source per foot, used in turn, a step every
// m_WalkStepLength (m_RunStepLength running) of distance on the ground. It
// runs on the owner's copy only (the room play disables it on the others),
// and a disabled one ignores the hub's jump and landing messages too.
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/core/ItemSelectionMethod.h"
#include "game/core/PlayerBehaviour.h"
#include "game/player/FootType.h"

namespace Engine {
class AudioSource;
}

namespace Emberwild {

class SurfaceData;

class FootstepPlayer : public PlayerBehaviour {
public:
    ItemSelectionMethod m_FootstepSelectionMethod = ItemSelectionMethod::Randomly;
    float m_LandSpeedThreeshold = 3.0f;
    int m_Mask = Engine::Physics::DefaultRaycastLayers;
    Engine::Ref<Engine::AudioSource> m_AudioSource; // jumps and landings
    float m_WalkStepLength = 1.7f;
    float m_RunStepLength = 2.0f;
    float m_WalkVolumeFactor = 0.5f;
    float m_RunVolumeFactor = 1.0f;
    Engine::Ref<Engine::AudioSource> m_LeftFootSource;
    Engine::Ref<Engine::AudioSource> m_RightFootSource;
    FootType m_LastFroundedFoot = FootType::Left;
    float m_AccumulatedDistance = 0.0f;

    // The surface 0.1 above the player's position, straight down over 1 unit; null when none.
    const SurfaceData* SurfaceBelow() const;
    void PlayFootstep();

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void OnStart_Jump();
    void On_Land(float landSpeed);
};

} // namespace Emberwild
