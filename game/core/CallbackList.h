#pragma once
// Gameplay code names callback lists in its own namespace; the type is the engine's.
#include "engine/core/CallbackList.h"
#include "game/core/Delegate.h"

namespace Emberwild {

using Engine::CallbackList;

} // namespace Emberwild
