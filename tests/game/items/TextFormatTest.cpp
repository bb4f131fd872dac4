/*
 * Checks the two text helpers behind item descriptions: FloatText turns a number into its shortest
 * form, and Composite fills numbered placeholders from a list of strings. Composite returns a text
 * and an error together, and on an error the text is empty.
 */
#include "game/items/TextFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Emberwild {
namespace {

using TextFormat::FormatError;

TEST(TextFormat, FloatsUseTheShortestInvariantText) {
    // Short means fewest characters, so 1e7 becomes "1e+07" and not "10000000". Negative zero
    // loses its sign.
    const std::vector<std::pair<float, std::string>> cases{
        {80.0f, "80"}, {0.1f, "0.1"}, {-3.0f, "-3"}, {12.5f, "12.5"}, {-0.0f, "0"}, {1e7f, "1e+07"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(TextFormat::FloatText(value), text) << value;
}

TEST(TextFormat, CompositeFillsNumberedItemsAndEscapes) {
    // The arguments are already strings, so a format such as :N0 has nothing to act on and is
    // skipped. A number after the comma is a minimum width: 5 pads "80" with three spaces on the
    // left, -5 with three on the right.
    const std::vector<std::string> args{"80", "100"};
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{0} / {1}", "80 / 100"},
        {"{1}{0}{1}", "10080100"},
        {"{{0}} is {0}", "{0} is 80"},
        {"plain text", "plain text"},
        {"[{0,5}]", "[   80]"},
        {"[{0,-5}]", "[80   ]"},
        {"{0:N0}", "80"},
        {"", ""},
    };
    for (const auto& [pattern, expected] : cases) {
        auto result = TextFormat::Composite(pattern, args);
        EXPECT_EQ(result.Error, FormatError::None) << pattern;
        EXPECT_EQ(result.Text, expected) << pattern;
    }
}

TEST(TextFormat, CompositeReportsMissingArgumentsAndMalformedTemplates) {
    // A single argument makes {0} the one valid placeholder, so {1} is the first number that is
    // missing.
    const std::vector<std::string> args{"a"};
    const std::vector<std::pair<std::string, FormatError>> cases{
        {"{1}", FormatError::MissingArgument},
        {"{0} and {3}", FormatError::MissingArgument},
        {"open {0", FormatError::Malformed},
        {"close }", FormatError::Malformed},
        {"{x}", FormatError::Malformed},
        {"{-1}", FormatError::Malformed},
        {"{}", FormatError::Malformed},
        // A width no description needs would pad to gigabytes or overflow on negation.
        {"{0,1000000}", FormatError::Malformed},
        {"{0,-2147483648}", FormatError::Malformed},
    };
    for (const auto& [pattern, error] : cases) {
        auto result = TextFormat::Composite(pattern, args);
        EXPECT_EQ(result.Error, error) << pattern;
        // No partial result is handed out: "{0} and {3}" yields an empty text although {0} could
        // have been filled.
        EXPECT_EQ(result.Text, "") << pattern;
    }
}

} // namespace
} // namespace Emberwild
