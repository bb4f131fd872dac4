#pragma once
// Keeps players out of sight; its priority rises while a player is a target.
#include "game/ai/planner/Goal.h"

namespace Emberwild::AI::Goals {

class AvoidPlayer : public Goal {
public:
    void OnStart() override;
    void RecalculatePriority(WorldState& brain) override;
    std::unique_ptr<Goal> Clone() const override { return std::make_unique<AvoidPlayer>(*this); }
};

} // namespace Emberwild::AI::Goals
