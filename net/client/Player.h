#pragma once
#include <string>

#include "net/protocol/Protocol.h"

namespace Net {

struct Player {
    ActorNumber actor = kNoActor;
    std::string nickname;
    std::string userId; // empty unless the room publishes user ids
    bool isLocal = false;
    bool isMaster = false;
};

} // namespace Net
