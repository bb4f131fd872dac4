#pragma once
// Turns an animal or cannibal into a corpse when its health reaches 0, on
// every copy: death sound, ragdoll or death animation, its acting parts
// switched off, then the hub's Death. Only the deciding copy removes a
// networked corpse (for everyone) after m_DestroyTimer; a copy without a
// view removes itself. Only the deciding copy sends "RpcDie", and a copy
// fires the animator's "Die" once however often it is told.
#include "engine/core/Ref.h"
#include "game/core/EntityBehaviour.h"
#include "game/core/SoundPlayer.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/vitals/DeathParts.h"

namespace Engine {
class Animator;
class AudioSource;
} // namespace Engine

namespace Emberwild {

class Ragdoll;

class EntityDeathHandler : public EntityBehaviour, public DeathParts, public INetworkInstantiated {
public:
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    bool m_EnableRagdoll = false;
    Engine::Ref<Ragdoll> m_Ragdoll;
    bool m_EnableDeathAnim = false;
    Engine::Ref<Engine::Animator> m_Animator;
    bool m_SendRpc = false;
    float m_DestroyTimer = 30.0f; // seconds from death to removal

    void On_Death();
    void RpcDie();
    void DestroyNow();
    void DestroyNowNetwork();
    bool IsDead() const { return m_Dead; }

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnChanged_Health();
    void FireDie();
    void BindRpc();
    NetworkObject* Identity() const;
    Engine::Routine DestroyLater(bool network);

    bool m_Dead = false;
    bool m_DieFired = false;
    bool m_RpcBound = false;
};

} // namespace Emberwild
