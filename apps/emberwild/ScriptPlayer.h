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
    struct Wait {
        int line = 0;
        std::string condition;
        double seconds = 0.0; // game time it halted the script
        bool held = false;    // false: it gave up after its time limit
    };

    explicit ScriptPlayer(std::vector<ScriptEvent> events) : m_Events(std::move(events)) {}
    void BeginFrame() override;
    void EndFrame() override;
    bool finished() const { return m_Next >= m_Events.size() && !m_Wait; }
    // Game time minus the time waits halted the script: what the line times and --seconds count.
    double scriptTime() const;
    const std::vector<Wait>& waits() const { return m_Waits; }
    // Writes the state file under a label (snapshot lines); unset: the lines only warn.
    std::function<void(const std::string& label)> snapshot;
    // Saves the picture of the frame being run once it is drawn; unset in a headless run.
    std::function<void(const std::string& path)> screenshot;

private:
    void Apply(const ScriptEvent& e);
    void Pending(); // the wait (or join) in progress
    void RunRoom(const ScriptEvent& e);
    std::vector<ScriptEvent> m_Events;
    std::size_t m_Next = 0;
    ScriptWait m_Wait;
    RoomCommand m_WaitCommand;
    double m_WaitLimit = 0.0;
    double m_Halted = 0.0; // game seconds spent waiting
    std::vector<Wait> m_Waits;
};

} // namespace Emberwild::Driver
