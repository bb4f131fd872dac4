#pragma once
// The animators of the humanoid body, made in code.
//   Player body: int "Weapon" (held index + 1, 0 = empty hands), trigger
//   "Fire", bool "Aim", float "Body_Vertical" (the owner's look angle). Base layer: one "Holding <n>" state per value, left
//   through "Weapon Changing" (which carries WeaponChanging) whenever the
//   value differs; "Upper Body" layer: rest, aiming (the right arm raised)
//   and a short firing swing.
//   Cannibal body: trigger "Die" plays "Dying", which lays the body down.
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace Engine {
class Animator;
class GameObject;
} // namespace Engine

namespace Emberwild::Content {

std::shared_ptr<const Engine::AnimatorController> PlayerBodyController();
std::shared_ptr<const Engine::AnimatorController> CannibalBodyController();
// The player body's animator on `body`, with its weapon-changing behaviour.
Engine::Animator* AddPlayerBodyAnimator(Engine::GameObject& body);

} // namespace Emberwild::Content
