#pragma once
// The turning step of the attack and the chase: the creature's yaw moves
// towards the target, a fraction of frame time x 5 of the way each frame.
#include "base/math/Vector3.h"
#include "engine/core/Transform.h"

namespace Emberwild::AI::Actions {

void TurnTowards(Engine::Transform& creature, Engine::Vector3 target);

} // namespace Emberwild::AI::Actions
