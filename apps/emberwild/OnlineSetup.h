#pragma once
// The driver's side of going online: the flags --backend URL|none,
// --title-id ID and --online-config FILE over the shipped
// config/online.conf, the backend module and the account made before the
// first scene.
#include <optional>
#include <string>

#include "apps/common/CommandLine.h"
#include "game/online/OnlineConfig.h"

namespace Engine {
class World;
}

namespace Emberwild::Driver {

// The shipped file (or --online-config's), then the flags; nothing when the
// run may go on, else the exit code after a usage error.
std::optional<int> ReadOnlineOptions(const Apps::CommandLine& line, OnlineConfig& out);
void SetUpOnline(Engine::World& world, const OnlineConfig& config);

} // namespace Emberwild::Driver
