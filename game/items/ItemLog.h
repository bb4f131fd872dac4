#pragma once
// Where the item model writes its warnings and errors. Tests replace the sink
// to read the exact lines; the default writes to standard error.
#include <functional>
#include <string_view>

namespace Emberwild::ItemLog {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level level, std::string_view text)>;

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// Replaces the sink and returns the previous one (an empty sink writes to
// standard error).
Sink SetSink(Sink sink);

} // namespace Emberwild::ItemLog
