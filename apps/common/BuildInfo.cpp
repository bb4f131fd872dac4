#include "apps/common/BuildInfo.h"

#include "apps/common/BuildCommit.h" // generated at build time: EMBERWILD_GIT_COMMIT

namespace Emberwild::Apps::BuildInfo {

std::string Version() { return EMBERWILD_VERSION; }
std::string Commit() { return EMBERWILD_GIT_COMMIT; }

} // namespace Emberwild::Apps::BuildInfo
