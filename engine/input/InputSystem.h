#pragma once
// The input module: owns the frame's Input and starts its frame in the
// input stage. Modules that turn input into events (the widget event system)
// register as processors and run right after, before any Start or Update.
#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace Engine {

class InputProcessor {
public:
    virtual ~InputProcessor() = default;
    virtual void ProcessInput(const Input& input) = 0;
};

class InputSystem final : public EngineSystem {
public:
    Input& input() { return m_Input; }
    // The current world's input, or null without the module.
    static Input* Current();
    // On-screen controls: sets `owner`'s contribution to a pair of axes.
    static void FeedAxes(const void* owner, const std::string& x, const std::string& y, Vector2 value);

    void AddProcessor(InputProcessor& processor);
    void RemoveProcessor(InputProcessor& processor);

    void BeginFrame() override;
    void EndFrame() override { m_Input.EndFrame(); }

private:
    Input m_Input;
    std::vector<InputProcessor*> m_Processors;
};

} // namespace Engine
