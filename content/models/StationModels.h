#pragma once
// Models of the stations and boxes, made of generated meshes. A box's lid is
// the child "Lid", hinged at the back edge so turning it about x opens it.
#include "engine/core/GameObject.h"
#include "base/math/Vector3.h"

namespace Emberwild::Models {

// A stone oven with a fire mouth; the child "Fire" holds its flames and light.
Engine::GameObject* Furnace(Engine::Vector3 position);
Engine::GameObject* Anvil(Engine::Vector3 position);
Engine::GameObject* StorageBox(Engine::Vector3 position);
Engine::GameObject* Crate(Engine::Vector3 position);

} // namespace Emberwild::Models
