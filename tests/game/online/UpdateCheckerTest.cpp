// How published versions compare with the running one.
#include "game/online/UpdateChecker.h"

#include <gtest/gtest.h>

namespace Emberwild::OnlineTest {
namespace {

// Parts are compared as numbers, so 1.10 beats 1.9 because 10 is more than 9. Missing parts count
// as 0, which makes 1.2 and 1.2.0 equal and neither newer. Spaces around a version do not matter.
TEST(UpdateChecker, IsNewerComparesWholeNumbersPositionByPosition) {
    const struct {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true},   {"1.9", "1.10", false}, {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false}, {"1.2.1", "1.2", true}, {"1.2", "1.2", false},
        {"1.b", "1.0", false},   {"1.b", "0.9", true},   {" 2.0 ", "1.9.9", true},
        {"", "0.1.0", false},    {"9.9", "0.1.0", true}, {"99999999999.0", "1.0", false}, // a part past int counts 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateChecker::IsNewer(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

// A bad part becomes 0 but keeps its place, so the parts after it are still compared at the right
// position. "3.1rc" gives 3 and 0, not 3 and 1.
TEST(UpdateChecker, ParseGivesZeroForWhatIsNotAWholeNumber) {
    EXPECT_EQ(UpdateChecker::Parse(""), std::vector<int>{0});
    EXPECT_EQ(UpdateChecker::Parse("1.x.3"), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(UpdateChecker::Parse("1..2"), (std::vector<int>{1, 0, 2}));
    // 2147483648 is one more than a 32-bit int holds, so the part reads as 0 and does not wrap to
    // a negative number.
    EXPECT_EQ(UpdateChecker::Parse("2147483648.1"), (std::vector<int>{0, 1}));
    EXPECT_EQ(UpdateChecker::Parse("3.1rc"), (std::vector<int>{3, 0}));
}

} // namespace
} // namespace Emberwild::OnlineTest
