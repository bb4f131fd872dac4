#include "apps/emberwild/ScriptPlayer.h"

#include <chrono>
#include <thread>

#include "apps/emberwild/ItemLines.h"
#include "apps/emberwild/PlayerLines.h"
#include "apps/emberwild/ScriptCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerInputHandler.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

const std::uintptr_t kScriptOwner = reinterpret_cast<std::uintptr_t>(&kScriptOwner);

void Click(const std::string& objectName) {
    for (Button* button : GameObject::FindObjectsOfType<Button>())
        if (button->gameObject().name() == objectName && button->IsInteractable()) {
            button->onClick.Invoke();
            return;
        }
    Log::Warning("[Script] - no active button named '" + objectName + "' to click");
}

void PressButton(const std::string& name, bool down) {
    PlayerInputHandler* handler = GameObject::FindObjectOfType<PlayerInputHandler>();
    if (!handler) {
        Log::Warning("[Script] - button " + name + " ignored: no player input in this scene");
        return;
    }
    handler->ButtonAction(name, down);
}

} // namespace

// Real game seconds, so a paused game (time scale 0) still runs its script.
double ScriptPlayer::scriptTime() const { return Time::unscaledTime() - m_Halted; }

void ScriptPlayer::BeginFrame() {
    // Game time of the frame that is starting: the clocks advanced before the systems run.
    while (true) {
        if (m_Wait) Pending();
        if (m_Wait || m_Next >= m_Events.size() || m_Events[m_Next].time > scriptTime() + 1e-6) return;
        Apply(m_Events[m_Next++]);
    }
}

// A pending wait halts script time for as long as it waits; the first frame
// in which it holds runs the lines that follow it.
void ScriptPlayer::Pending() {
    Wait& record = m_Waits.back();
    const bool held = m_Wait();
    if (!held && record.seconds < m_WaitLimit) {
        const double step = Time::unscaledDeltaTime();
        record.seconds += step;
        m_Halted += step;
        // Services answer in real time: a fast headless run gives them some while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    record.held = held;
    if (!held)
        Log::Warning("[Script] - line " + std::to_string(record.line) + ": " + m_WaitCommand.verb + " " +
                     record.condition + " did not hold within " + std::to_string(m_WaitLimit) + " s");
    m_Wait = nullptr;
}

void ScriptPlayer::RunRoom(const ScriptEvent& e) {
    if (e.room.verb == "snapshot") {
        if (snapshot)
            snapshot(e.room.text);
        else
            Log::Warning("[Script] - line " + std::to_string(e.line) + ": snapshot needs --state-out");
        return;
    }
    m_Wait = RunRoomCommand(e.room, e.line);
    if (!m_Wait) return;
    m_WaitCommand = e.room;
    m_WaitLimit = e.room.seconds;
    m_Waits.push_back({e.line, e.room.verb == "join" ? e.room.words.front() : DescribeWait(e.room), 0.0, false});
    Pending(); // a condition that holds already costs no frame
}

// After the input's own end of frame, so the step is held for the next frame's
// start, where the event system sees it as that frame's press, move or release.
void ScriptPlayer::EndFrame() { StepPointer(); }

void ScriptPlayer::Apply(const ScriptEvent& e) {
    Input* input = InputSystem::Current();
    switch (e.kind) {
    case ScriptEvent::Kind::Axis:
        if (input) input->SetAxisInput(e.name, e.value, kScriptOwner);
        break;
    case ScriptEvent::Kind::Key:
        if (!input) break;
        if (e.down)
            input->PressKey(e.key);
        else
            input->ReleaseKey(e.key);
        break;
    case ScriptEvent::Kind::Text:
        if (input) input->TypeText(e.name);
        break;
    case ScriptEvent::Kind::Button: PressButton(e.name, e.down); break;
    case ScriptEvent::Kind::Ui: Click(e.name); break;
    case ScriptEvent::Kind::World: RunWorldCommand(e.world, e.line); break;
    case ScriptEvent::Kind::Touch:
        if (!input) break;
        if (e.down)
            input->BeginTouch(0, e.position);
        else
            input->EndTouch(0);
        break;
    case ScriptEvent::Kind::Screenshot:
        if (screenshot)
            screenshot(e.name);
        else
            Log::Warning("[Script] - line " + std::to_string(e.line) + ": a screenshot needs the window");
        break;
    case ScriptEvent::Kind::Item: ApplyItemLine(e); break;
    case ScriptEvent::Kind::Command: RunCommand(e.verb, e.words, e.line); break;
    case ScriptEvent::Kind::Room: RunRoom(e); break;
    case ScriptEvent::Kind::Player: ApplyPlayerLine(e); break;
    }
}

} // namespace Emberwild::Driver
