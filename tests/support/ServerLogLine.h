#pragma once
// Reads one line of a server's text log:
//   2026-05-01T12:00:00.250Z Warning rooms: text
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace Testing {

struct ServerLogLine {
    std::string time;
    std::string level;
    std::string channel;
    std::string text;
};

// Nothing unless the line has exactly that shape: an ISO-8601 UTC time with
// milliseconds, a level name, a channel name, then the text.
inline std::optional<ServerLogLine> ParseServerLogLine(std::string_view line) {
    constexpr std::string_view kTimeShape = "dddd-dd-ddTdd:dd:dd.dddZ ";
    if (line.size() <= kTimeShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kTimeShape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
        if (kTimeShape[i] == 'd' ? !digit : line[i] != kTimeShape[i]) return std::nullopt;
    }
    ServerLogLine out;
    out.time = std::string(line.substr(0, kTimeShape.size() - 1));
    line.remove_prefix(kTimeShape.size());
    const auto space = line.find(' ');
    const auto colon = line.find(": ");
    if (space == std::string_view::npos || colon == std::string_view::npos || colon < space) return std::nullopt;
    out.level = std::string(line.substr(0, space));
    out.channel = std::string(line.substr(space + 1, colon - space - 1));
    out.text = std::string(line.substr(colon + 2));
    if (out.level != "Info" && out.level != "Warning" && out.level != "Error") return std::nullopt;
    if (out.channel.empty() || out.channel.find(' ') != std::string::npos) return std::nullopt;
    return out;
}

} // namespace Testing
