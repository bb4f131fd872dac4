/*
 * Turns a creature one step towards a target, leaving the height difference out of the heading.
 */
#include "game/ai/actions/Turning.h"

#include "engine/core/Time.h"

namespace Emberwild::AI::Actions {

void TurnTowards(Engine::Transform& creature, Engine::Vector3 target) {
    Engine::Vector3 direction = target - creature.position();
    direction = direction.Magnitude() < 1e-5f ? Engine::Vector3::Zero() : direction.Normalized();
    direction.y = 0.0f;
    if (direction.SqrMagnitude() < 1e-10f) return; // straight above or below: no heading to turn to
    const Engine::Quaternion look = Engine::Quaternion::LookRotation(direction);
    // At 0.02 s per frame the step is 0.1 of the remaining turn, so turning slows down as it nears
    // the target.
    creature.SetRotation(Engine::Quaternion::Slerp(creature.rotation(), look, Engine::Time::deltaTime() * 5.0f));
}

} // namespace Emberwild::AI::Actions
