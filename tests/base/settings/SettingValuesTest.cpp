/*
 * Covers the parsing of setting texts into numbers, switches and durations, and the line reader
 * that feeds key and value pairs to a callback. The value parsers report a refused text by an
 * empty result. The reader goes on after a bad line and collects one message for each, and its
 * return value tells whether there were errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>

#include "base/settings/KeyValueFile.h"
#include "base/settings/SettingValues.h"

namespace Base {
namespace {

TEST(SettingValues, NumbersTakeTheWholeTextInRangeAndNeverNanOrInfinity) {
    EXPECT_EQ(SettingValues::Number<int>("42", 0, 100), 42);
    EXPECT_EQ(SettingValues::Number<double>("0.25", 0.0, 1.0), 0.25);
    for (const char* bad : {"", " 1", "1 ", "12kb", "101", "-1", "0x10"})
        EXPECT_FALSE(SettingValues::Number<int>(bad, 0, 100)) << bad;
    // NaN compares false with both bounds, so a plain range check would let it through; 1e999 is
    // too large for a double.
    for (const char* bad : {"nan", "NAN", "inf", "-inf", "infinity", "1e999"})
        EXPECT_FALSE(SettingValues::Number<double>(bad, -1e300, 1e300)) << bad;
    // Narrowed to eight bits, 256 would become 0 and seem to be in range.
    EXPECT_FALSE(SettingValues::Number<std::uint8_t>("256", 0, 255));
}

TEST(SettingValues, SwitchesAndDurationsWithTheirUnits) {
    for (const char* on : {"true", "1", "yes", "on"}) EXPECT_EQ(SettingValues::Switch(on), true) << on;
    for (const char* off : {"false", "0", "no", "off"}) EXPECT_EQ(SettingValues::Switch(off), false) << off;
    EXPECT_FALSE(SettingValues::Switch("maybe"));
    const struct {
        const char* text;
        double seconds;
    } durations[] = {{"0.25", 0.25}, {"250ms", 0.25}, {"2s", 2.0}, {"1.5min", 90.0}, {"2h", 7200.0}};
    for (const auto& d : durations) EXPECT_EQ(SettingValues::Duration(d.text, 0.0, 1e6), d.seconds) << d.text;
    // The limit applies to the converted seconds: '2h' is well formed but means 7200, above 3600.
    for (const char* bad : {"", "ms", "-1s", "5 s", "3d", "nans", "2h", "1e9"})
        EXPECT_FALSE(SettingValues::Duration(bad, 0.0, 3600.0)) << bad;
}

TEST(KeyValueFile, ReadsKeysAndValuesAndNamesEveryRefusedLineWithoutItsValue) {
    std::istringstream in("# settings\n a = 1 # note\n\nnonsense\nb=two words\r\nc = refused-secret\n");
    std::vector<std::pair<std::string, std::string>> taken;
    std::vector<std::string> errors;
    const bool ok = KeyValueFile::Read(
        in, "host.conf",
        [&](const std::string& key, const std::string& value) {
            // A returned text refuses the line and becomes its message; an empty one accepts it.
            // The message has the key but not the value.
            if (key == "c") return std::string("c is not taken");
            taken.emplace_back(key, value);
            return std::string();
        },
        errors);
    EXPECT_FALSE(ok);
    EXPECT_EQ(taken, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "two words"}}));
    EXPECT_EQ(errors, (std::vector<std::string>{"host.conf:4: expected 'key = value'", "host.conf:6: c is not taken"}));
}

} // namespace
} // namespace Base
