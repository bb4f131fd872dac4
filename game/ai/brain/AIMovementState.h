/*
 * Tells apart a creature standing still, walking and running.
 */
#pragma once

namespace Emberwild::AI {

enum class AIMovementState { Idle = 0, Walking = 1, Running = 2 };

} // namespace Emberwild::AI
