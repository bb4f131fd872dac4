#pragma once
// The first-person animator controllers, built in code. Their tracks move the
// "Pivot" child of a first-person object; the clip events call the relays.
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace Emberwild::Content {

inline constexpr const char* kFPPivot = "Pivot";

// Idle, Draw, Holster, Hit (event "On_Hit") and Miss (event "On_Woosh").
std::shared_ptr<const Engine::AnimatorController> MeleeController();
// Draw, Holster, "Aim" (bool, the string drawn) and Release.
std::shared_ptr<const Engine::AnimatorController> BowController();
// Draw, Holster, "Ready" (bool, held back to throw), Throw and Idle.
std::shared_ptr<const Engine::AnimatorController> SpearController();
// Draw, Holster, "Hold Pose" (aimed), Fire and Aimed Fire with the
// "PlaySound" and "SpawnObject" "Shell" events, and the "Fire Type" float.
std::shared_ptr<const Engine::AnimatorController> HitscanController();
// Draw, Holster and a slow idle.
std::shared_ptr<const Engine::AnimatorController> TorchController();

} // namespace Emberwild::Content
