#pragma once
// The animator of the screen's windows: a hidden state "Hide" to start in,
// "Show" and "Refresh", each reached from any state by its trigger and
// played at the speed of its float parameter.
#include <memory>

#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/ui/RectLayout.h"

namespace Engine {
class GameObject;
}
namespace Emberwild::GUISystem {
class Window;
}

namespace Emberwild::Content {

class WindowAnimator {
public:
    static std::shared_ptr<const Engine::AnimatorController> Controller();
    // A window opened and closed by its screen's code (not by the inventory state).
    static GUISystem::Window* ManualWindow(const std::string& name, Engine::GameObject& parent,
                                           const Engine::RectLayout& layout);
};

} // namespace Emberwild::Content
