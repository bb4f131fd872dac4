#include "game/core/EventLog.h"

#include <iostream>
#include <utility>

namespace Emberwild::EventLog {
namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
} // namespace

void Warning(std::string_view text) {
    if (const Sink& sink = CurrentSink())
        sink(text);
    else
        std::cerr << "warning: " << text << '\n';
}

Sink SetWarningSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

} // namespace Emberwild::EventLog
