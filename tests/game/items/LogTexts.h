#pragma once
// The captured log lines as plain texts, for whole-sequence comparisons.
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"

namespace Emberwild::Testing {

inline std::vector<std::string> Texts(const Engine::LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& entry : log.entries()) texts.push_back(entry.text);
    return texts;
}

} // namespace Emberwild::Testing
