/*
 * Checks that repeated refusals of one address give one log line per time window, and that the
 * next line reports how many were held back. Times are passed in, so nothing sleeps.
 */
#include "backend/server/RefusalLog.h"
#include "base/log/LogCapture.h"

#include <gtest/gtest.h>

namespace Backend {
namespace {

TEST(RefusalLog, OneLinePerAddressPerWindowThenTheCountOfTheQuietOnes) {
    Base::Log::SetEcho(false);
    Base::LogCapture capture;
    RefusalLog log(std::chrono::seconds(60));
    const auto t0 = RefusalLog::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_TRUE(log.Note("10.0.0.1", "head deadline", t0));
    // i % 59 gives offsets of 0 to 58 seconds, all inside the 60 second window, so all 500 are
    // counted but not logged.
    for (int i = 0; i < 500; ++i)
        EXPECT_FALSE(log.Note("10.0.0.1", "head deadline", t0 + std::chrono::seconds(i % 59)));
    EXPECT_TRUE(log.Note("10.0.0.2", "body too large", t0)) << "another address has its own budget";
    EXPECT_TRUE(log.Note("10.0.0.1", "head deadline", t0 + std::chrono::seconds(60)));
    const auto lines = capture.entries();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "refused 10.0.0.1: head deadline");
    EXPECT_EQ(lines[2].text, "refused 10.0.0.1: head deadline (and 500 more since the last line)");
    EXPECT_EQ(lines[2].channel, "backend");
}

} // namespace
} // namespace Backend
