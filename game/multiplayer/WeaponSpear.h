#pragma once
#include "game/multiplayer/WeaponBase.h"

namespace Engine {
class MeshRenderer;
}

namespace Emberwild {

// Throwing hides the spear for a moment, as if it had left the hand.
class WeaponSpear : public WeaponBase {
public:
    static constexpr float kSpearHidden = 1.5f; // seconds
    Engine::Ref<Engine::MeshRenderer> mesh;

    void ShotEffects() override;
};

} // namespace Emberwild
