#include "backend/server/RefusalLog.h"

#include "backend/server/BackendLog.h"

namespace Backend {
namespace {

// Beyond this many addresses the ones outside the window are dropped, so
// spoofed or many-address floods cannot grow the table without bound.
constexpr std::size_t kForgetAbove = 4096;

} // namespace

RefusalLog::RefusalLog(Clock::duration window) : window_(window) {}

bool RefusalLog::Note(const std::string& address, const std::string& reason, Clock::time_point now) {
    std::uint64_t unlogged = 0;
    {
        std::lock_guard lock(mutex_);
        if (entries_.size() > kForgetAbove) ForgetOld(now);
        const auto [it, added] = entries_.try_emplace(address, Entry{now, 0});
        if (!added) {
            if (now - it->second.logged < window_) {
                ++it->second.unlogged;
                return false;
            }
            unlogged = it->second.unlogged;
            it->second = Entry{now, 0};
        }
    }
    Log(LogLevel::Warning,
        "refused " + address + ": " + reason +
            (unlogged > 0 ? " (and " + std::to_string(unlogged) + " more since the last line)" : std::string()));
    return true;
}

void RefusalLog::ForgetOld(Clock::time_point now) {
    std::erase_if(entries_, [&](const auto& entry) { return now - entry.second.logged >= window_; });
}

} // namespace Backend
