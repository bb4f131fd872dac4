#pragma once

namespace Emberwild::AI {

// Whether completing an action writes its effects into the world state.
enum class ActionRepeatType { Single = 0, Repetitive = 1 };

} // namespace Emberwild::AI
