#pragma once
// Creating and removing shared objects the same way with or without a room:
// inside one they go through the client (every peer sees them), outside one
// (tests, a scene with no client) they are plain local objects that still
// hear their instantiation data.
#include <string>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "net/protocol/Value.h"

namespace Engine {
class GameObject;
}

namespace Emberwild {

// The created object, or null (unknown path, refused by the client).
Engine::GameObject* NetworkInstantiate(const std::string& path, Engine::Vector3 position, Engine::Quaternion rotation,
                                       Net::Values data = {});
// Network-destroys a networked object this client may remove (its owner or
// the master); destroys a local one. False when the client refused.
bool NetworkDestroy(Engine::GameObject& object);
// True when the object is local or owned by this client.
bool IsMine(const Engine::GameObject& object);

} // namespace Emberwild
