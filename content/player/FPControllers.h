#pragma once
// The first-person animator controllers, built in code. Their tracks move the
// "Pivot" child of a first-person object; the clip events call the relays.
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace Emberwild::Content {

inline constexpr const char* kFPPivot = "Pivot";

// Idle, Draw, Holster, Hit (event "On_Hit") and Miss (event "On_Woosh").
std::shared_ptr<const Engine::AnimatorController> MeleeController();

} // namespace Emberwild::Content
