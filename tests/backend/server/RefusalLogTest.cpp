#include "backend/server/BackendLog.h"
#include "backend/server/RefusalLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace Backend {
namespace {

TEST(RefusalLog, OneLinePerAddressPerWindowThenTheCountOfTheQuietOnes) {
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel, const std::string& text) { lines.push_back(text); });
    RefusalLog log(std::chrono::seconds(60));
    const auto t0 = RefusalLog::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_TRUE(log.Note("10.0.0.1", "head deadline", t0));
    for (int i = 0; i < 500; ++i)
        EXPECT_FALSE(log.Note("10.0.0.1", "head deadline", t0 + std::chrono::seconds(i % 59)));
    EXPECT_TRUE(log.Note("10.0.0.2", "body too large", t0)) << "another address has its own budget";
    EXPECT_TRUE(log.Note("10.0.0.1", "head deadline", t0 + std::chrono::seconds(60)));
    SetLogSink({});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "refused 10.0.0.1: head deadline");
    EXPECT_EQ(lines[2], "refused 10.0.0.1: head deadline (and 500 more since the last line)");
}

} // namespace
} // namespace Backend
