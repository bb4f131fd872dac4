/*
 * Walks a creature between its points and lets a suspicion override the walk. The health and
 * gunshot listeners only store a position in m_SuspectedTarget; OnUpdate reads it and moves, going
 * back to the points once that place is reached. OnStart must run before Activate, because Listen
 * does nothing until m_Brain is set.
 */
#include "game/ai/actions/Patrol.h"

#include "engine/core/Time.h"
#include "game/ai/actions/Definition.h"
#include "engine/util/Random.h"
#include "game/ai/brain/AIBrain.h"
#include "game/core/AudioUtils.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"

namespace Emberwild::AI::Actions {
namespace {

// The listener keys name this patrol; the brain is the delegates' target.
std::uint64_t Key(const Patrol* patrol, int which) { return reinterpret_cast<std::uintptr_t>(patrol) * 2 + which; }

} // namespace

std::unique_ptr<Action> Patrol::Clone() const {
    // The member-wise copy would also take over the listening flag, and Listen(true) on the copy
    // would then return without adding its own listeners.
    auto copy = std::make_unique<Patrol>(*this);
    copy->m_Listening = false;
    copy->m_Brain = nullptr;
    return copy;
}

void Patrol::OnStart(WorldState& brain) {
    Define(*this, {.priority = 0, .interruptible = true, .repeat = ActionRepeatType::Repetitive});
    PointBased::OnStart(brain);
    m_Brain = &AIBrain::Of(brain);
}

void Patrol::Activate(WorldState& brain) {
    // Unlike the base version, this keeps the current index, so a patrol that starts again heads
    // for the point it was last bound for.
    MoveToCurrent(brain);
    Listen(true);
}

void Patrol::Listen(bool on) {
    AIBrain* brain = m_Brain.Get();
    AIEventHandler* hub = brain ? brain->AI() : nullptr;
    AudioUtils* audio = GameController::Audio.Get();
    // Repeated calls with the same value stop here, so no listener is added twice.
    if (on == m_Listening || !brain) return;
    m_Listening = on;
    // Both delegates are built anew on each call. Their keys, the patrol's address times two plus
    // 0 or 1, come out the same each time, so a removal names what was added.
    auto health = BindTo<void(const HealthEventData&)>(brain, Key(this, 0),
                                                       [this](const HealthEventData& data) { OnHealthChanged(data); });
    auto shot = BindTo<void()>(brain, Key(this, 1), [this] { OnGunshot(); });
    if (on) {
        if (hub) hub->ChangeHealth.AddListener(health);
        if (audio) audio->LastGunshot.AddChangeListener(shot);
    } else {
        if (hub) hub->ChangeHealth.RemoveListener(health);
        if (audio) audio->LastGunshot.RemoveChangeListener(shot);
    }
}

void Patrol::OnHealthChanged(const HealthEventData& data) {
    // Damage without a damager leaves an earlier suspicion in place.
    if (data.Damager) m_SuspectedTarget = data.Damager->transform().position();
}

void Patrol::OnGunshot() {
    AudioUtils* audio = GameController::Audio.Get();
    const std::shared_ptr<const Gunshot> shot = audio ? audio->LastGunshot.Get() : nullptr;
    if (!shot || !m_Brain || !m_Brain->Settings()) return;
    const Engine::Vector3 offset = shot->Position - m_Brain->transform().position();
    const auto range = static_cast<float>(m_Brain->Settings()->Detection().HearRange());
    // Compares squares to spare a root: with a range of 20, a shot 12 away on x and 16 on z gives
    // 400 <= 400 and is still heard.
    if (offset.SqrMagnitude() <= range * range) m_SuspectedTarget = shot->Position;
}

void Patrol::OnUpdate(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    if (m_SuspectedTarget)
        GoToSuspected(self);
    else
        WalkThePoints(self);
    const float now = Engine::Time::time();
    if (now - m_LastAudioPlayTime > m_AudioPlayInterval) {
        m_LastAudioPlayTime = now;
        self.Settings()->PlayVoice(m_Audio);
    }
}

void Patrol::GoToSuspected(AIBrain& brain) {
    EntityMovement& movement = brain.Settings()->Movement();
    // The walk is ordered only while the movement has another destination; after that, arrival is
    // awaited and clears the suspicion.
    if ((movement.CurrentDestination() - *m_SuspectedTarget).SqrMagnitude() >= 1e-10f)
        movement.MoveTo(*m_SuspectedTarget, false);
    else if (movement.ReachedDestination(true))
        m_SuspectedTarget.reset();
}

void Patrol::WalkThePoints(AIBrain& brain) {
    EntityMovement& movement = brain.Settings()->Movement();
    const float now = Engine::Time::time();
    // m_Waiting makes the wait time be drawn once per arrival; otherwise it would be drawn again,
    // and pushed back, on each frame spent standing.
    if (!m_Waiting && movement.ReachedDestination(true)) {
        m_Waiting = true;
        m_NextMoveTime = now + Engine::Random::Range(m_WaitTime.x, m_WaitTime.y);
    }
    if (m_Waiting && now > m_NextMoveTime) {
        ChooseNextPoint();
        MoveToCurrent(brain);
        m_Waiting = false;
    }
}

void Patrol::OnDeactivation(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    // Both are stopped because the points may be walked or run, depending on m_IsUrgent, while a
    // suspected place is approached without urgency.
    self.Settings()->Movement().StopMoving("Walk");
    self.Settings()->Movement().StopMoving("Run");
    Listen(false);
    if (Engine::AudioSource* source = self.Settings()->AudioSource()) source->Stop();
}

} // namespace Emberwild::AI::Actions
