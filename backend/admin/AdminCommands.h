#pragma once

#include "backend/store/BackendStore.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Backend {

// The operator's verbs on the store, for the admin tool. Returns the process
// exit code: 0 done, 1 refused (reason on err), 2 bad usage.
int RunAdminCommand(BackendStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One line per verb, for --help.
const char* AdminVerbsHelp();

} // namespace Backend
