/*
 * Turns a table of long options into the form getopt_long reads, stores what was given by name,
 * and builds the help, version and usage texts from the same table. Parse fills values_ and rest_,
 * which Has, Value and Rest then read, so it has to run before them. A request for help or the
 * version and a usage error each end in an exit code; a parse that goes through returns nothing.
 */
#include "apps/common/CommandLine.h"

#include <getopt.h>

#include <cstdio>

#include "apps/common/BuildInfo.h"

namespace Emberwild::Apps {
namespace {

// getopt_long's codes: short options are their character, ours start above
// every character so optopt tells the two apart.
constexpr int kHelp = 'h';
constexpr int kVersion = 256;
constexpr int kFirstOption = 257; // plus the option's index

} // namespace

CommandLine::CommandLine(std::string program, std::string synopsis, std::vector<CommandOption> options,
                         std::string footer)
    : program_(std::move(program)),
      synopsis_(std::move(synopsis)),
      options_(std::move(options)),
      footer_(std::move(footer)) {}

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    std::vector<option> table;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const int kind = options_[i].valueName.empty() ? no_argument : required_argument;
        // Option i gets the code 257 + i, so three options have the codes 257 to 259, and the end
        // of the loop below subtracts 257 to find the entry again. The name pointers lead into
        // options_, which must not change while the table is in use.
        table.push_back({options_[i].name.c_str(), kind, nullptr, kFirstOption + static_cast<int>(i)});
    }
    table.push_back({"help", no_argument, nullptr, kHelp});
    table.push_back({"version", no_argument, nullptr, kVersion});
    // getopt_long is told no length; this all-zero entry is how it finds the end of the table.
    table.push_back({nullptr, 0, nullptr, 0});
    values_.clear();
    rest_.clear();
    optind = 0; // a full reset, so a second Parse starts afresh
    opterr = 0; // our own messages, in our own words
    // "+": stop at the first non-option; ":": report a missing value as ':'.
    for (int c; (c = getopt_long(argc, argv, "+:h", table.data(), nullptr)) != -1;) {
        // After a long option optind has moved past it, so the argument before optind is the text
        // as it was typed, which the messages quote.
        const std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        if (c == kHelp) {
            std::fputs(Help().c_str(), stdout);
            return 0;
        }
        if (c == kVersion) {
            std::puts(VersionLine().c_str());
            return 0;
        }
        if (c == ':') return UsageError("option '" + given.substr(0, given.find('=')) + "' needs a value");
        if (c == '?') {
            const bool isLong = given.rfind("--", 0) == 0;
            if (!isLong) return UsageError("unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'");
            // "--fps=1" is cut to "--fps"; without a '=' find returns npos and substr keeps the
            // whole text.
            const std::string name = given.substr(0, given.find('='));
            // A switch given a value ("--fps=1") is known by its code.
            if (optopt == kHelp || optopt >= kVersion) return UsageError("option '" + name + "' takes no value");
            return UsageError("unknown option '" + name + "'");
        }
        const CommandOption& o = options_[static_cast<std::size_t>(c - kFirstOption)];
        // optarg is null for a switch; storing an empty string still makes Has find it.
        values_[o.name] = optarg ? optarg : "";
    }
    for (int i = optind; i < argc; ++i) rest_.emplace_back(argv[i]);
    return std::nullopt;
}

bool CommandLine::Has(const std::string& name) const { return values_.count(name) != 0; }

// The pointer leads into values_, so it holds only until the next Parse clears the map. Null means
// the option was not given, while a switch that was given yields an empty string.
const std::string* CommandLine::Value(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

std::string CommandLine::Help() const {
    std::string text = "usage: " + program_ + " " + synopsis_ + "\n";
    const auto line = [&](const std::string& left, const std::string& help) {
        // "--data DIR" has 10 characters and gets 14 spaces, so the help starts in one column. At
        // 24 or more a single space is used, since the unsigned subtraction would wrap round.
        text += "  " + left + std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') + help + "\n";
    };
    for (const CommandOption& o : options_)
        line("--" + o.name + (o.valueName.empty() ? "" : " " + o.valueName), o.help);
    line("-h, --help", "this text");
    line("--version", "the version and the git commit of this build");
    return text + footer_;
}

int CommandLine::UsageError(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\nusage: %s %s\nTry '%s --help' for more.\n", program_.c_str(), message.c_str(),
                 program_.c_str(), synopsis_.c_str(), program_.c_str());
    return 2;
}

std::string CommandLine::VersionLine() const {
    return program_ + " " + BuildInfo::Version() + " (commit " + BuildInfo::Commit() + ")";
}

} // namespace Emberwild::Apps
