#pragma once
// The state file of a headless run: one JSON object written at the end.
//   scene   build index of the active scene
//   player  null, or {position [x,y,z], look [x,y], grounded, velocity [x,y,z],
//           health, stamina, thirst, hunger, activities [names of the active ones]}
//   log     [{level, text}] every log line of the run
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"

namespace Emberwild::Driver {

std::string BuildStateJson(const std::vector<Engine::LogEntry>& log);
// False, with an error logged, when the file cannot be written.
bool WriteStateFile(const std::string& path, const std::vector<Engine::LogEntry>& log);

} // namespace Emberwild::Driver
