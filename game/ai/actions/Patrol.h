#pragma once
// The fallback of a creature with nothing better to do: walks from point to
// point, waiting at each, and goes to look where a gunshot was heard or
// where whoever hit it stood. Its listeners are bound to the brain, so they
// end with the creature.
#include <optional>

#include "base/math/Vector2.h"
#include "engine/core/Ref.h"
#include "game/ai/actions/PointBased.h"
#include "game/core/HealthEventData.h"
#include "game/core/SoundPlayer.h"

namespace Emberwild::AI {
class AIBrain;
}

namespace Emberwild::AI::Actions {

class Patrol : public PointBased {
public:
    Engine::Vector2 m_WaitTime{8.0f, 15.0f}; // seconds at each point, drawn in this range
    SoundPlayer m_Audio;
    float m_AudioPlayInterval = 1.0f; // seconds between two sounds

    void OnStart(WorldState& brain) override;
    void Activate(WorldState& brain) override;
    void OnUpdate(WorldState& brain) override;
    void OnDeactivation(WorldState& brain) override;
    bool IsDone(WorldState&) override { return false; }
    std::unique_ptr<Action> Clone() const override;

    const std::optional<Engine::Vector3>& SuspectedTarget() const { return m_SuspectedTarget; }
    bool Waiting() const { return m_Waiting; }

private:
    void Listen(bool on);
    void OnHealthChanged(const HealthEventData& data);
    void OnGunshot();
    void GoToSuspected(AIBrain& brain);
    void WalkThePoints(AIBrain& brain);

    float m_NextMoveTime = 0.0f;
    bool m_Waiting = false;
    std::optional<Engine::Vector3> m_SuspectedTarget; // none at first: the origin is mid-map
    Engine::Ref<AIBrain> m_Brain;
    float m_LastAudioPlayTime = -1e9f;
    bool m_Listening = false;
};

} // namespace Emberwild::AI::Actions
