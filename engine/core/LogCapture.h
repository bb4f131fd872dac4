#pragma once
// The one log's capture, under the engine's names: it records every line of
// every channel while it lives.
#include "base/log/LogCapture.h"
#include "engine/core/Log.h"

namespace Engine {

using LogEntry = Base::LogEntry;
using LogCapture = Base::LogCapture;

} // namespace Engine
