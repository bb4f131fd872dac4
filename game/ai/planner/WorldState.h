#pragma once
// What the planner and the goal and action operations need of a creature's
// brain, so this library links with no scene: the brain's beliefs and a name
// for log lines. The creature's brain implements it; concrete actions that
// need more of the creature (senses, body) reach it through their own type.
#include <string>

#include "game/ai/planner/StateData.h"

namespace Emberwild::AI {

class WorldState {
public:
    virtual ~WorldState() = default;

    // The creature's beliefs: what completed actions write their effects to.
    virtual StateData& State() = 0;
    // The creature's object name, as log lines show it.
    virtual std::string ObjectName() const = 0;
};

} // namespace Emberwild::AI
