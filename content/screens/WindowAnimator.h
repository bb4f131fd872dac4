#pragma once
// The animator of the screen's windows: a hidden state "Hide" to start in,
// "Show" and "Refresh", each reached from any state by its trigger and
// played at the speed of its float parameter.
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace Emberwild::Content {

class WindowAnimator {
public:
    static std::shared_ptr<const Engine::AnimatorController> Controller();
};

} // namespace Emberwild::Content
