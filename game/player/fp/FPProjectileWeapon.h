#pragma once
// What the bow and the spear share: an aim that waits out the cooldown, and a
// projectile made from a registered template, sent at what the view's centre
// looks at and worn off the item.
#include <string>

#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"
#include "game/player/fp/FPWeaponBase.h"

namespace Engine {
class AudioSource;
}

namespace Emberwild {

class FPProjectileWeapon : public FPWeaponBase {
public:
    int m_Mask = ~0;
    float m_MaxDistance = 50.0f; // metres the aim ray reaches
    Engine::Vector3 m_SpawnOffset{};
    Engine::Ref<Engine::AudioSource> m_AudioSource;

protected:
    void Start() override;
    // True once now is past the cooldown; it always allows while the weapon is not drawn.
    virtual bool OnTryStart_Aim();
    virtual float NextTimeCanUse() const = 0;
    // The template path; an empty one logs `missing` and launches nothing.
    void Launch(Engine::Camera& camera, const std::string& path, const std::string& missing);

private:
    bool m_Registered = false;
};

} // namespace Emberwild
