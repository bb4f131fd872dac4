/*
 * Opens the input frame on unscaled time and then runs the registered processors, in the order
 * they were added, on the same Input. The static calls find that Input through the current world
 * and do nothing without one.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

Input* InputSystem::Current() {
    InputSystem* system = World::Get<InputSystem>();
    return system ? &system->input() : nullptr;
}

void InputSystem::FeedAxes(const void* owner, const std::string& x, const std::string& y, Vector2 value) {
    Input* input = Current();
    if (!input) return;
    auto id = reinterpret_cast<std::uintptr_t>(owner);
    input->SetAxisInput(x, value.x, id);
    input->SetAxisInput(y, value.y, id);
}

void InputSystem::AddProcessor(InputProcessor& p) {
    if (std::find(m_Processors.begin(), m_Processors.end(), &p) == m_Processors.end()) m_Processors.push_back(&p);
}

void InputSystem::RemoveProcessor(InputProcessor& p) { std::erase(m_Processors, &p); }

void InputSystem::BeginFrame() {
    m_Input.BeginFrame(Time::unscaledDeltaTime());
    // A processor may add or remove processors while it runs.
    std::vector<InputProcessor*> processors = m_Processors;
    // Walking the copy keeps the iteration valid when the list changes. The second lookup skips a
    // processor that an earlier one removed.
    for (InputProcessor* p : processors)
        if (std::find(m_Processors.begin(), m_Processors.end(), p) != m_Processors.end()) p->ProcessInput(m_Input);
}

} // namespace Engine
