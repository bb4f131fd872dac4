#pragma once
// The player's death: at health 0 the death sound, the ragdoll, the acting
// parts switched off (look, movement, ray, footsteps, capsule; never the
// root), the hub's Death, and the view laid on the ground looking down.
// With AutoRespawn the hub's Respawn is sent m_RespawnDuration seconds later
// and the player manager respawns the player.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/PlayerBehaviour.h"
#include "game/core/SoundPlayer.h"
#include "game/vitals/DeathParts.h"

namespace Engine {
class AudioSource;
}

namespace Emberwild {

class Ragdoll;

class PlayerDeathHandler : public PlayerBehaviour, public DeathParts {
public:
    static constexpr float kViewPitch = 30.0f;      // degrees, looking down
    static constexpr float kViewAboveGround = 0.1f; // metres

    Engine::Ref<Engine::GameObject> m_Camera;       // the first-person view (the look root)
    Engine::Ref<Engine::Component> m_PlayerManager; // an IPlayerRespawner
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    bool EnableRagdoll = false;
    Engine::Ref<Ragdoll> m_Ragdoll;
    bool AutoRespawn = true;
    float m_RespawnDuration = 10.0f; // seconds
    float m_DestroyTimer = 0.0f;

    void On_Death();
    bool IsDead() const { return m_Dead; }

protected:
    void Awake() override;

private:
    void OnChanged_Health();
    void LayViewOnGround();
    Engine::Routine RespawnAfterDelay();

    bool m_Dead = false;
};

} // namespace Emberwild
