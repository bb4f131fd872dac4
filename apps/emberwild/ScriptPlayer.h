#pragma once
// Plays an input script into the running game: right after the frame's
// input starts, every event whose time has come is injected (axes and keys
// into the engine's input, buttons into the player's input handler, clicks
// into the named button widget, screenshots to the window that draws the frame).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "apps/emberwild/InputScript.h"
#include "engine/core/EngineSystem.h"

namespace Emberwild::Driver {

class ScriptPlayer : public Engine::EngineSystem {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : m_Events(std::move(events)) {}
    void BeginFrame() override;
    bool finished() const { return m_Next >= m_Events.size(); }
    // Saves the picture of the frame being run once it is drawn; unset in a headless run.
    std::function<void(const std::string& path)> screenshot;
    std::function<void(const std::string& label)> snapshot; // writes the state file now as <state-out>.<label>.json

private:
    void Apply(const ScriptEvent& e);
    std::vector<ScriptEvent> m_Events;
    std::size_t m_Next = 0;
};

} // namespace Emberwild::Driver
