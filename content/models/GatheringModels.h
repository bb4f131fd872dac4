#pragma once
// Models of gathering: items lying on the ground (a shape and colour per
// item category), the log a felled tree leaves and the dust of a broken rock.
#include <string>

#include "engine/core/GameObject.h"

namespace Emberwild::Models {

// About 0.35 m across; the parts are children of the returned root.
Engine::GameObject* GroundItem(const std::string& name, const std::string& category);
Engine::GameObject* FelledLog(float length);
// A burst of grey grit with no end of its own.
Engine::GameObject* RockRubble();

} // namespace Emberwild::Models
