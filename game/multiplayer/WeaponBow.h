#pragma once
#include "engine/core/GameObject.h"
#include "game/multiplayer/WeaponBase.h"

namespace Emberwild {

// Shooting hides the nocked arrow for half a second; the arrow also follows
// the bow being shown and hidden.
class WeaponBow : public WeaponBase {
public:
    static constexpr float kArrowHidden = 0.5f; // seconds
    Engine::Ref<Engine::GameObject> arrow;

    void ShotEffects() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Emberwild
