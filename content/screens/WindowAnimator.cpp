/*
 * Describes a three-state machine as plain data and hangs it on windows that code opens.
 * Controller() fills in parameters, one layer, its states and the transitions between them;
 * ManualWindow() makes the widget, then adds the window, its canvas group and an animator that
 * runs a freshly built controller. States, triggers and speed parameters are tied together by
 * their text, so a renamed string has to change wherever it appears.
 */
#include "content/screens/WindowAnimator.h"

#include "content/ui/Widgets.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/items/gui/Window.h"

namespace Emberwild::Content {

namespace {

constexpr float kClipSeconds = 0.5f; // a hide at speed 1 ends as the window disables its content

Engine::AnimatorStateDef State(const char* name, const char* speedParameter) {
    return {.name = name, .length = kClipSeconds, .speedParameter = speedParameter};
}

// The trigger's name is also the name of the target state, so the two must match. Allowing a
// transition to itself lets a second "Refresh" restart the clip while the first is still playing.
Engine::AnimatorTransitionDef FromAny(const char* trigger) {
    return {.to = trigger, .conditions = {{trigger, Engine::AnimatorConditionMode::If}}, .canTransitionToSelf = true};
}

} // namespace

std::shared_ptr<const Engine::AnimatorController> WindowAnimator::Controller() {
    using Type = Engine::AnimatorParameterType;
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "Window";
    for (const char* trigger : {"Show", "Hide", "Refresh"}) controller->parameters.push_back({trigger, Type::Trigger});
    // The default of 1 plays a clip in its plain half second until something sets another speed.
    for (const char* speed : {"Show Speed", "Hide Speed", "Refresh Speed"})
        controller->parameters.push_back({.name = speed, .type = Type::Float, .defaultFloat = 1.0f});
    Engine::AnimatorLayerDef layer{.name = "Base", .defaultState = "Hide"};
    layer.states = {State("Hide", "Hide Speed"), State("Show", "Show Speed"), State("Refresh", "Refresh Speed")};
    // "Show" and "Hide" have no timed way out and hold until a trigger comes. "Refresh" needs no
    // trigger to leave: at exit time 1, the end of its clip (0.5 s at speed 1, 0.25 s at speed 2),
    // it falls back to "Show".
    layer.transitions = {FromAny("Show"),
                         FromAny("Hide"),
                         FromAny("Refresh"),
                         {.from = "Refresh", .to = "Show", .hasExitTime = true, .exitTime = 1.0f}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

GUISystem::Window* WindowAnimator::ManualWindow(const std::string& name, Engine::GameObject& parent,
                                                const Engine::RectLayout& layout) {
    Engine::GameObject* object = MakeWidget(name, parent, layout);
    auto* window = object->AddComponent<GUISystem::Window>();
    window->m_CanvasGroup = object->AddComponent<Engine::CanvasGroup>();
    window->m_Animator = object->AddComponent<Engine::Animator>(Controller());
    window->m_OpenTrigger = GUISystem::OpenTrigger::Manual;
    return window;
}

} // namespace Emberwild::Content
