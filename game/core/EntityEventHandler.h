#pragma once
// The event hub of anything with health. It only owns its members: every
// member exists from construction and is never replaced, so components may
// keep references to them.
#include "engine/core/Component.h"
#include "base/math/Vector3.h"
#include "game/core/Attempt.h"
#include "game/core/Message.h"
#include "game/core/Value.h"
#include "game/core/HealthEventData.h"

namespace Emberwild {

class EntityEventHandler : public Engine::Component {
public:
    EntityEventHandler() = default;
    // A copy (an instantiated template) is a fresh hub: the registrations
    // belong to the original's components, and the copy's own components
    // register theirs when they are created.
    EntityEventHandler(const EntityEventHandler& other) : Engine::Component(other) {}

    Value<float> Health{100.0f};           // 0..100; 0 means dead
    Attempt<HealthEventData> ChangeHealth; // the only way to request damage or healing
    Value<bool> IsGrounded{true};
    Value<Engine::Vector3> Velocity{Engine::Vector3::Zero()};
    Message<float> Land; // landing speed, sent on touching ground
    Message<> Death;
    Message<> Respawn;
};

} // namespace Emberwild
