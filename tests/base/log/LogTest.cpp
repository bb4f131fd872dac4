/*
 * Tests the log from both ends: a capture that collects entries from any channel or thread, and
 * the sinks that turn records into text lines. The sink tests pass a fixed record time through an
 * in-memory file, so the expected output can be compared exactly, down to the millisecond.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "base/log/LogCapture.h"
#include "base/log/LogSinks.h"

namespace Base {
namespace {

constexpr LogChannel kRooms{"rooms"};

// What a sink writes for the records, as text.
template <class MakeSink> std::string Written(MakeSink make, const std::vector<LogRecord>& records) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream allocates the buffer itself and updates pointer and size on flush or close.
    // The text may therefore be read only after fclose, and the buffer has to be freed here.
    std::FILE* out = open_memstream(&buffer, &size);
    const LogSink sink = make(out);
    for (const LogRecord& r : records) sink(r);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// 2026-05-01T12:00:00.250Z
const auto kNoon = std::chrono::system_clock::time_point(std::chrono::milliseconds(1777636800250));

TEST(Log, CapturesRecordEveryChannelWithItsLevelWhileTheSinkIsSilenced) {
    Log::SetEcho(false);
    LogCapture capture;
    kRooms.Warning("cut off client 3");
    Log::Write("engine", LogLevel::Info, "SpawnPlayer: Player");
    // Joining before the entries are read makes the third entry certain to be there and fixes its
    // place after the other two.
    std::thread([] { LogChannel("net").Error("from another thread"); }).join();
    Log::SetEcho(true);
    const std::vector<LogEntry> entries = capture.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].channel, "rooms");
    EXPECT_EQ(entries[0], (LogEntry{LogLevel::Warning, "cut off client 3", {}}));
    EXPECT_EQ(entries[1].channel, "engine");
    EXPECT_EQ(entries[2].channel, "net");
    EXPECT_EQ(capture.Count(LogLevel::Error, "another"), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "SpawnPlayer: Player"));
}

TEST(LogSinks, TimestampedLinesAreOneLinePerRecordWithUtcTimeLevelAndChannel) {
    const std::string text = Written(LogSinks::TimestampedLines, {{kNoon, LogLevel::Warning, "rooms", "cut off"},
                                                                  {kNoon, LogLevel::Info, "backend", "a\nb\\c\x01"}});
    EXPECT_EQ(text, "2026-05-01T12:00:00.250Z Warning rooms: cut off\n"
                    "2026-05-01T12:00:00.250Z Info backend: a\\nb\\\\c\\x01\n")
        << "a name with a line break cannot forge a second line";
}

TEST(LogSinks, JsonLinesParseBackToTheRecordEvenForInvalidUtf8) {
    const std::string text =
        Written(LogSinks::JsonLines, {{kNoon, LogLevel::Error, "rooms", "room 'x\"\n' \xff closed"}});
    ASSERT_EQ(text.back(), '\n');
    ASSERT_EQ(text.find('\n'), text.size() - 1) << "one line";
    const auto record = nlohmann::json::parse(text);
    EXPECT_EQ(record["time"], "2026-05-01T12:00:00.250Z");
    EXPECT_EQ(record["level"], "Error");
    EXPECT_EQ(record["channel"], "rooms");
    // Byte 0xff can't occur in UTF-8, so it comes back as U+FFFD, whose encoding is EF BF BD.
    EXPECT_EQ(record["text"], "room 'x\"\n' \xEF\xBF\xBD closed");
}

TEST(LogSinks, FormatUtcKeepsMillisecondsAndTheZone) {
    using std::chrono::milliseconds;
    EXPECT_EQ(LogSinks::FormatUtc(std::chrono::system_clock::time_point(milliseconds(0))), "1970-01-01T00:00:00.000Z");
    // 250 ms plus 749 ms is 999 ms, the last value before the second would change.
    EXPECT_EQ(LogSinks::FormatUtc(kNoon + milliseconds(749)), "2026-05-01T12:00:00.999Z");
}

} // namespace
} // namespace Base
