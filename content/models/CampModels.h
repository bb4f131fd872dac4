#pragma once
// Models of what players place around their camp: a lamp on a post (its
// light is the child "Light", off until switched) and a rolled-out sleeping bag.
#include "engine/core/GameObject.h"

namespace Emberwild::Models {

Engine::GameObject* Lamp();
Engine::GameObject* SleepingBag();

} // namespace Emberwild::Models
