#pragma once
// The README's driver section as tests read it, so its examples stay true:
// the script blocks it shows and the key names it offers.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Emberwild::Testing {

// From "## The headless driver" to the next second-level heading; empty when absent.
inline std::string ReadmeDriverSection() {
    std::ifstream file(std::string(EMBERWILD_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    const auto begin = all.find("## The headless driver");
    if (begin == std::string::npos) return {};
    const auto end = all.find("\n## ", begin + 1);
    return all.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Every fenced block of the section whose first line is a timed script line.
inline std::vector<std::string> ReadmeScriptExamples() {
    std::vector<std::string> scripts;
    const std::string section = ReadmeDriverSection();
    for (auto open = section.find("```\n"); open != std::string::npos;) {
        const auto close = section.find("```", open + 4);
        if (close == std::string::npos) break;
        const std::string block = section.substr(open + 4, close - open - 4);
        if (!block.empty() && block[0] >= '0' && block[0] <= '9') scripts.push_back(block);
        open = section.find("```\n", close + 3);
    }
    return scripts;
}

// The names in backticks of the table row of the `key` line.
inline std::vector<std::string> ReadmeKeyNames() {
    std::vector<std::string> names;
    const std::string section = ReadmeDriverSection();
    const auto row = section.find("| `<seconds> key ");
    if (row == std::string::npos) return names;
    const std::string line = section.substr(row, section.find('\n', row) - row);
    const std::string effect = line.substr(line.find("` |") + 3); // the column after the line's form
    for (auto open = effect.find('`'); open != std::string::npos;) {
        const auto close = effect.find('`', open + 1);
        if (close == std::string::npos) break;
        names.push_back(effect.substr(open + 1, close - open - 1));
        open = effect.find('`', close + 1);
    }
    return names;
}

} // namespace Emberwild::Testing
