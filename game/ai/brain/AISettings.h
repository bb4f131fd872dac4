#pragma once
// A creature's body and senses. Only the device that owns the creature's
// network view (the master, which spawns them) runs them; elsewhere the
// navigation agent is off and the copy only mirrors the animator.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/brain/EntityAnimation.h"
#include "game/ai/brain/EntityDetection.h"
#include "game/ai/brain/EntityMovement.h"
#include "game/ai/brain/EntityVitals.h"
#include "game/core/AIBehaviour.h"
#include "game/core/SoundPlayer.h"
#include "game/multiplayer/CreaturePoseStream.h"
#include "game/multiplayer/NetworkObject.h"

namespace Emberwild::AI {

class AIBrain;

class AISettings : public AIBehaviour, public INetworkInstantiated {
public:
    EntityMovement m_Movement;
    EntityDetection m_Detection;
    EntityVitals m_Vitals;
    float m_HitDamage = 25.0f;        // health points of one melee hit
    float m_MaxAttackDistance = 2.0f; // metres
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_AttackSounds;
    SoundPlayer m_HitSounds;
    Engine::Ref<AIBrain> m_Brain;
    Engine::Ref<NetworkObject> m_NetworkView;
    Engine::Ref<Engine::NavMeshAgent> m_Agent;
    Engine::Ref<CreaturePoseStream> m_PoseStream;

    EntityMovement& Movement() { return m_Movement; }
    EntityDetection& Detection() { return m_Detection; }
    EntityVitals& Vitals() { return m_Vitals; }
    EntityAnimation& Animation() { return m_Animation; }
    Engine::AudioSource* AudioSource() const { return m_AudioSource.Get(); }
    bool IsMine() const { return m_IsMine; }

    // Animation events of the attack.
    void PlayAttackSounds();
    // A scream, growl or bleat on the creature's voice; the others hear it with the next pose.
    void PlayVoice(SoundPlayer& voice);
    void OnAnimationDamage();
    // Whether a melee hit from here reaches `target` (angle below 60 degrees, inside the reach).
    bool InReach(const Engine::Transform& target) const;

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void DecideOwnership();

    EntityAnimation m_Animation;
    bool m_IsMine = true;
};

} // namespace Emberwild::AI
