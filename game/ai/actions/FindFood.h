#pragma once
// A hungry creature goes to one of its food places; arriving there puts it
// next to food.
#include "game/ai/actions/PointBased.h"

namespace Emberwild::AI::Actions {

class FindFood : public PointBased {
public:
    void OnStart(WorldState& brain) override;
    bool CanActivate(WorldState& brain) override;
    std::unique_ptr<Action> Clone() const override { return std::make_unique<FindFood>(*this); }
};

} // namespace Emberwild::AI::Actions
