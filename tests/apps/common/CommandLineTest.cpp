/*
 * Tests the command line parser by giving it argument lists and comparing the values, the leftover
 * words and the exit code. ParseArgs builds a parser with two options that take a value and one
 * switch, runs it and gathers the outcome for the table-driven tests. The last test reads the help
 * and version text straight from a parser.
 */
#include <gtest/gtest.h>

#include "apps/common/CommandLine.h"

namespace Emberwild::Apps {
namespace {

struct Outcome {
    // Empty when the program should go on running, otherwise the code to stop with.
    std::optional<int> exit;
    std::map<std::string, std::string> values;
    std::vector<std::string> rest;
};

Outcome ParseArgs(std::vector<std::string> args) {
    CommandLine line("tool", "[options] VERB",
                     {{"port", "PORT", "a value"}, {"data", "DIR", "a value"}, {"quiet", "", "a switch"}});
    // The program name goes in before any pointer is taken, because the insert may move the
    // strings.
    args.insert(args.begin(), "tool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Outcome out;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    out.exit = line.Parse(static_cast<int>(args.size()), argv.data());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    for (const char* name : {"port", "data", "quiet"})
        if (const std::string* v = line.Value(name)) out.values[name] = *v;
    out.rest = line.Rest();
    return out;
}

TEST(CommandLine, ValuesBothWaysSwitchesTheEndMarkerAndVerbArguments) {
    // A repeated option keeps its last value, a value starts after the first "=", and "--data"
    // takes the next word even if it looks like an option. Options end at "--", which is dropped,
    // or at the first plain word, which stays: after "grant", "--port" is left for the verb.
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> values;
        std::vector<std::string> rest;
    } cases[] = {
        {{"--port=0", "--data", "d"}, {{"port", "0"}, {"data", "d"}}, {}},
        {{"--port", "5056", "--port=7"}, {{"port", "7"}}, {}},
        {{"--data=a=b", "--quiet"}, {{"data", "a=b"}, {"quiet", ""}}, {}},
        {{"--data", "--quiet"}, {{"data", "--quiet"}}, {}},
        {{"--quiet", "--", "--port", "1"}, {{"quiet", ""}}, {"--port", "1"}},
        {{"grant", "--port", "-5"}, {}, {"grant", "--port", "-5"}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        const Outcome out = ParseArgs(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_FALSE(out.exit);
        EXPECT_EQ(out.values, c.values);
        EXPECT_EQ(out.rest, c.rest);
    }
}

TEST(CommandLine, HelpAndVersionStopWithZeroAndUsageErrorsWithTwo) {
    // A missing value, an unknown option and a value given to a switch are usage errors; --help
    // and --version count as switches here.
    const struct {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"--version"}, 0},
        {{"--port"}, 2},
        {{"--bogus"}, 2},
        {{"--bogus=1"}, 2},
        {{"-x"}, 2},
        {{"--quiet=1"}, 2},
        {{"--version=1"}, 2},
        {{"--help=1"}, 2},
        {{"--port=1", "--data"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(ParseArgs(c.args).exit, c.exit);
    }
}

TEST(CommandLine, HelpListsEveryOptionAndTheVersionNamesTheCommit) {
    CommandLine line("tool", "[options]", {{"port", "PORT", "the port"}, {"quiet", "", "say less"}}, "verbs: x\n");
    const std::string help = line.Help();
    for (const char* part :
         {"usage: tool [options]", "--port PORT", "the port", "--quiet", "-h, --help", "--version", "verbs: x"})
        EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
    EXPECT_EQ(line.VersionLine().rfind("tool " EMBERWILD_VERSION " (commit ", 0), 0u) << line.VersionLine();
}

} // namespace
} // namespace Emberwild::Apps
