/*
 * Gathers a creature's components, decides whether this device runs it and, if so, drives its
 * movement, detection and vitals each frame. Awake settles ownership, because Start and Update
 * return early without it. The rest plays the creature's sounds and turns the attack's animation
 * event into a hit on the last chased target.
 */
#include "game/ai/brain/AISettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ai/brain/AIBrain.h"
#include "game/vitals/HealthRelay.h"

namespace Emberwild::AI {

void AISettings::Awake() {
    Engine::Log::Info("Spawned " + gameObject().name());
    // References that are already set are kept; only empty ones are looked up on the object.
    if (!m_Brain) m_Brain = GetComponent<AIBrain>();
    if (!m_NetworkView) m_NetworkView = GetComponent<NetworkObject>();
    if (!m_Agent) m_Agent = GetComponent<Engine::NavMeshAgent>();
    if (!m_AudioSource) m_AudioSource = GetComponent<Engine::AudioSource>();
    if (!m_PoseStream) m_PoseStream = GetComponent<CreaturePoseStream>();
    DecideOwnership();
}

// Ownership arrives after the template is built, so it is decided again
// once the instantiation reached this device.
void AISettings::OnNetworkInstantiate(const Net::InstantiationInfo& /*info*/) { DecideOwnership(); }

void AISettings::DecideOwnership() {
    // Without a network view there is no other owner to wait for, so the creature runs here.
    m_IsMine = !m_NetworkView || m_NetworkView->HasAuthority();
    if (m_Agent) m_Agent->SetEnabled(m_IsMine);
}

void AISettings::Start() {
    if (!m_IsMine || !m_Brain) return;
    m_Movement.Initialize(*m_Brain);
    m_Detection.Initialize(transform());
    m_Vitals.Initialize(Engine::Time::time());
    m_Animation.Initialize(*m_Brain);
}

void AISettings::Update() {
    if (!m_IsMine || !m_Brain) return;
    m_Movement.Update(transform());
    m_Detection.Update(*m_Brain);
    m_Vitals.Update(*m_Brain);
}

void AISettings::PlayAttackSounds() {
    m_AttackSounds.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
}

void AISettings::PlayVoice(SoundPlayer& voice) {
    // An empty sound list has no entry that the index below could name.
    if (!m_AudioSource || voice.m_Sounds.empty()) return;
    voice.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
    // Read after Play, so that the index belongs to the sound just chosen.
    if (m_PoseStream) m_PoseStream->Voice(voice.m_Sounds[static_cast<std::size_t>(voice.m_LastSoundPlayed)]);
}

bool AISettings::InReach(const Engine::Transform& target) const {
    const Engine::Vector3 toTarget = target.position() - transform().position();
    // The angle counts to either side of forward, which makes a cone 120 degrees wide. Both limits
    // are exclusive: at the default reach, a target exactly 2 m away is missed.
    return Engine::Vector3::Angle(transform().forward(), toTarget) < 60.0f &&
           toTarget.Magnitude() < m_MaxAttackDistance;
}

// The owner of the target decides its health: the hit goes to it, as a
// weapon's hit does, instead of changing this device's copy.
void AISettings::OnAnimationDamage() {
    if (!m_IsMine) return;
    Engine::GameObject* targetObject = m_Detection.LastChasedTarget.Get();
    EntityEventHandler* target = targetObject ? targetObject->GetComponent<EntityEventHandler>() : nullptr;
    NetworkObject* identity = targetObject ? targetObject->GetComponent<NetworkObject>() : nullptr;
    // Reach is tested when the animation event fires, so a target that stepped away during the
    // swing is not hit.
    if (!target || !identity || !InReach(target->transform())) return;
    const Engine::Vector3 position = transform().position();
    // A negative change is a loss: 25 damage is sent as -25. The hit point lies 1 m above the
    // creature's position and 0.5 m ahead of it.
    HealthEventData hit(-m_HitDamage, AI(), position + Engine::Vector3{0, 1, 0} + transform().forward() * 0.5f,
                        target->transform().position() - position, 0.0f, DamageType::Generic);
    HealthRelay::Deliver(*target, identity, hit);
    m_HitSounds.PlayAtPosition(ItemSelectionMethod::RandomlyButExcludeLast, target->transform().position(), 1.0f);
}

} // namespace Emberwild::AI
