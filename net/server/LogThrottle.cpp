#include "net/server/LogThrottle.h"

#include <cstdio>

namespace Net {

std::optional<std::size_t> LogThrottle::Admit(const std::string& kind, Clock::time_point now) {
    const auto [it, fresh] = kinds_.try_emplace(kind);
    Entry& e = it->second;
    if (!fresh && now - e.last < interval_) {
        ++e.held;
        return std::nullopt;
    }
    const std::size_t held = e.held;
    e = {now, 0};
    return held;
}

void LogThrottle::Prune(Clock::time_point now) {
    if (now - lastPrune_ < interval_) return;
    lastPrune_ = now;
    std::erase_if(kinds_, [&](const auto& k) {
        const auto quiet = now - k.second.last;
        return (quiet >= interval_ && k.second.held == 0) || quiet >= interval_ * 10;
    });
}

std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Net
