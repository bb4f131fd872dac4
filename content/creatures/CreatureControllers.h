#pragma once
// The creatures' animator controllers. Both have the bools "Walk", "Run",
// "Eat", the float "Get Hit Amount", the triggers "Attack" and "Get Hit",
// the states Idle, Walk, Run, Eat and Attack (whose events are
// "PlayAttackSounds" and "OnAnimationDamage") and layer 1 "Hit" for flinches.
// The cannibal also falls on "Die" (state "Dying") and stays down.
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace Emberwild::Content {

std::shared_ptr<const Engine::AnimatorController> CannibalController();
std::shared_ptr<const Engine::AnimatorController> DeerController();

} // namespace Emberwild::Content
