#pragma once
// Runs at a player in range, screaming now and then; done once next to it.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ai/planner/Action.h"
#include "game/core/SoundPlayer.h"

namespace Emberwild::AI::Actions {

class Chase : public Action {
public:
    SoundPlayer m_InitialScreamAudio;
    SoundPlayer m_ScreamingAudio;
    Engine::Vector2 m_ScreamInterval{0.7f, 1.2f}; // seconds between screams, drawn in this range

    void OnStart(WorldState& brain) override;
    bool CanActivate(WorldState& brain) override;
    void Activate(WorldState& brain) override;
    void OnUpdate(WorldState& brain) override;
    bool StillValid(WorldState& brain) override;
    bool IsDone(WorldState& brain) override;
    void ResetValues() override { m_Target = nullptr; }
    std::unique_ptr<Action> Clone() const override { return std::make_unique<Chase>(*this); }

private:
    Engine::Ref<Engine::Transform> m_Target;
    float m_NextScreamTime = 0.0f;
};

} // namespace Emberwild::AI::Actions
