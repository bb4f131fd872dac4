#pragma once
// Gameplay code names delegates in its own namespace; the type is the engine's.
#include "engine/core/Delegate.h"

namespace Emberwild {

using Engine::Delegate;
using Engine::DelegateKey;

} // namespace Emberwild
