/*
 * Each factory returns a lambda that turns one LogRecord into one flushed line. Log::Write calls
 * it with the log's lock held, so the sinks need no locking of their own. The two host sinks share
 * FormatUtc and WriteLine, but only the timestamped one needs Escaped, because JSON escapes
 * control characters itself. Terminal prints the text as given.
 */
#include "base/log/LogSinks.h"

#include <nlohmann/json.hpp>

#include <ctime>

namespace Base::LogSinks {
namespace {

const char* kHex = "0123456789abcdef";

// Keeps one record on one line: control characters become \n, \r, \t or \xNN.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a typed backslash and n stay distinct from a real
        // newline. Bytes from 0x80 up pass through, which keeps UTF-8 intact, while 0x1B becomes
        // \x1b.
        if (byte >= 0x20 && byte != 0x7F && c != '\\') {
            out.push_back(c);
            continue;
        }
        out.push_back('\\');
        if (c == '\\' || c == '\n' || c == '\r' || c == '\t') {
            out.push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't' : '\\');
            continue;
        }
        out.push_back('x');
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

void WriteLine(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

} // namespace

std::string FormatUtc(std::chrono::system_clock::time_point time) {
    const auto since = time.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // strftime returns the length without the terminator, so the fraction starts on top of it.
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return text;
}

LogSink Terminal() {
    return [](const LogRecord& r) {
        std::FILE* out = r.level == LogLevel::Info ? stdout : stderr;
        // A string_view need not end in a null, so the length goes in as the precision, which
        // printf takes as an int.
        std::fprintf(out, "[%s] %.*s: %.*s\n", ToString(r.level), static_cast<int>(r.channel.size()), r.channel.data(),
                     static_cast<int>(r.text.size()), r.text.data());
        std::fflush(out);
    };
}

LogSink TimestampedLines(std::FILE* out) {
    // Only the pointer is captured: the stream must stay open while the sink is in use.
    return [out](const LogRecord& r) {
        WriteLine(out,
                  FormatUtc(r.time) + " " + ToString(r.level) + " " + std::string(r.channel) + ": " + Escaped(r.text));
    };
}

LogSink JsonLines(std::FILE* out) {
    return [out](const LogRecord& r) {
        const nlohmann::json line{
            {"time", FormatUtc(r.time)}, {"level", ToString(r.level)}, {"channel", r.channel}, {"text", r.text}};
        // Texts may hold any bytes; invalid UTF-8 is replaced, never a throw.
        WriteLine(out, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
}

} // namespace Base::LogSinks
