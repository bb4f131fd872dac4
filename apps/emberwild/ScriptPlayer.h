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
#include "apps/emberwild/OnlineLines.h"
#include "engine/core/EngineSystem.h"

namespace Emberwild::Driver {

class ScriptPlayer : public Engine::EngineSystem {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : m_Events(std::move(events)) {}
    void BeginFrame() override;
    bool finished() const { return m_Next >= m_Events.size() && !m_Wait; }
    // Game time less the time waits halted the script: what the line times count.
    double scriptTime() const;
    // Saves the picture of the frame being run once it is drawn; unset in a headless run.
    std::function<void(const std::string& path)> screenshot;

private:
    void Apply(const ScriptEvent& e);
    void Pending(); // the wait in progress
    std::vector<ScriptEvent> m_Events;
    std::size_t m_Next = 0;
    ScriptCondition m_Wait;
    const ScriptEvent* m_WaitLine = nullptr;
    double m_Waited = 0.0; // game seconds the current wait has halted
    double m_Halted = 0.0; // game seconds spent waiting in all
};

} // namespace Emberwild::Driver
