#pragma once
// The command line of our programs, on getopt_long: --opt=value and
// --opt value, -h/--help, --version (version and git commit), and "--" to
// end the options. A usage error is one line on stderr and exit code 2.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Emberwild::Apps {

struct CommandOption {
    std::string name;      // the long name, without the dashes
    std::string valueName; // the value's placeholder in the help ("PORT"); empty for a switch
    std::string help;      // one line
};

class CommandLine {
public:
    // `synopsis` follows the program name on the usage line; `footer` ends
    // the help text (verbs, examples).
    CommandLine(std::string program, std::string synopsis, std::vector<CommandOption> options, std::string footer = {});

    // Nothing when the program should run; otherwise the exit code to stop
    // with (0 after --help or --version, 2 after a usage error). Options
    // stop at the first argument that is not one (its own arguments are the
    // verb's) or after "--". A repeated option keeps its last value.
    std::optional<int> Parse(int argc, char** argv);

    bool Has(const std::string& name) const;
    const std::string* Value(const std::string& name) const;
    // The arguments after the options.
    const std::vector<std::string>& Rest() const { return rest_; }

    std::string Help() const;
    // Writes "program: message", the usage line and a hint to stderr; returns 2.
    int UsageError(const std::string& message) const;
    // "program 0.1.0 (commit 1a2b3c4d5e6f)".
    std::string VersionLine() const;

private:
    std::string program_;
    std::string synopsis_;
    std::vector<CommandOption> options_;
    std::string footer_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> rest_;
};

} // namespace Emberwild::Apps
