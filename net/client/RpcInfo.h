#pragma once
#include <string>
#include <vector>

#include "net/protocol/Protocol.h"
#include "net/protocol/Value.h"

namespace Net {

// Who sent a call. Filled from the connection the call came from, never
// from anything the sender wrote.
struct RpcInfo {
    ActorNumber sender = kNoActor;
    ViewId view = 0;
};

struct InstantiationInfo {
    std::string path;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    std::uint8_t group = 0;
    std::vector<ViewId> views; // views.front() is the object's root view
    ActorNumber owner = kNoActor;
    bool isMine = false;
    Values data;
};

} // namespace Net
