#pragma once
// Runs from a player closer than m_MinFleeDistance to the point as far
// away on the other side, until no player is in range.
#include "base/math/Vector3.h"
#include "game/ai/planner/Action.h"
#include "game/core/SoundPlayer.h"

namespace Emberwild::AI::Actions {

class Flee : public Action {
public:
    float m_MinFleeDistance = 3.0f; // metres
    SoundPlayer m_ScreamAudio;
    float m_ScreamInterval = 3.0f; // seconds

    void OnStart(WorldState& brain) override;
    bool CanActivate(WorldState& brain) override;
    void OnUpdate(WorldState& brain) override;
    bool StillValid(WorldState& brain) override;
    void OnDeactivation(WorldState& brain) override;
    bool IsDone(WorldState& brain) override;
    std::unique_ptr<Action> Clone() const override { return std::make_unique<Flee>(*this); }

    Engine::Vector3 FleePosition() const { return m_FleePosition; }

private:
    Engine::Vector3 m_FleePosition;
    float m_LastTimeScreamed = -1e9f;
};

} // namespace Emberwild::AI::Actions
