#pragma once
// Where the event types write their warnings. The event types stay free of
// the engine so they build and test alone; the sink is the one seam.
#include <functional>
#include <string>
#include <string_view>

namespace Emberwild::EventLog {

using Sink = std::function<void(std::string_view text)>;

void Warning(std::string_view text);

// Replaces the sink and returns the previous one (an empty sink writes to
// standard error).
Sink SetWarningSink(Sink sink);

} // namespace Emberwild::EventLog
