/*
 * Pins the digest text for given passwords and the rule by which Matches() compares two digests.
 */
#include <gtest/gtest.h>

#include "net/auth/PasswordDigest.h"

namespace Net {
namespace {

TEST(PasswordDigest, IsLowerCaseMd5HexAndEmptyForNoPassword) {
    EXPECT_EQ(PasswordDigest::Of("abc"), "9098b617171e5464c43a69093fed6963");
    EXPECT_EQ(PasswordDigest::Of("pässwort"), "829231a25ea630a873ff38106241c563");
    EXPECT_EQ(PasswordDigest::Of(""), "");
    EXPECT_TRUE(PasswordDigest::Matches("", "anything")) << "a public room takes any join";
    EXPECT_TRUE(PasswordDigest::Matches(PasswordDigest::Of("abc"), PasswordDigest::Of("abc")));
    // Argument order matters: an empty first digest accepts what is offered, but an empty second
    // one does not match a digest that is set.
    EXPECT_FALSE(PasswordDigest::Matches(PasswordDigest::Of("abc"), ""));
    EXPECT_FALSE(PasswordDigest::Matches(PasswordDigest::Of("abc"), PasswordDigest::Of("abd")));
}

} // namespace
} // namespace Net
