#pragma once
// The hub of cannibals and animals, after the entity members.
#include "game/core/Activity.h"
#include "game/core/EntityEventHandler.h"

namespace Emberwild {

class AIEventHandler : public EntityEventHandler {
public:
    AIEventHandler() = default;
    // A copy (an instantiated template) is a fresh hub: the registrations
    // belong to the original's components, and the copy's own components
    // register theirs when they are created.
    AIEventHandler(const AIEventHandler& other) : EntityEventHandler(other) {}

    Value<bool> IsHungry{false};
    Value<float> LastFedTime{0.0f}; // game time of the last meal, seconds
    Activity Patrol;
    Activity Chase;
    Activity Attack;
    Activity RunAway;
};

} // namespace Emberwild
