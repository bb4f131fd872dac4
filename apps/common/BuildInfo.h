#pragma once
// What this binary was built from, for --version and the start-up line.
#include <string>

namespace Emberwild::Apps::BuildInfo {

std::string Version(); // the project version, "0.1.0"
std::string Commit();  // the git commit of the source tree, "unknown" outside a checkout

} // namespace Emberwild::Apps::BuildInfo
