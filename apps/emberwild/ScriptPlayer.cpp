#include "apps/emberwild/ScriptPlayer.h"

#include "apps/emberwild/ItemLines.h"
#include "apps/emberwild/ScriptCommands.h"

#include <chrono>
#include <thread>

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

// A wait halts script time while it waits; the first frame in which it holds
// runs the lines after it. Replies from services come in real time, so a
// waiting frame also lets a little real time pass in a fast headless run.
void ScriptPlayer::Pending() {
    const bool held = m_Wait();
    if (!held && m_Waited < m_WaitLine->value) {
        m_Waited += Time::unscaledDeltaTime();
        m_Halted += Time::unscaledDeltaTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return;
    }
    if (!held)
        Log::Warning("[Script] - line " + std::to_string(m_WaitLine->line) + ": wait " + m_WaitLine->collection +
                     " did not hold within " + std::to_string(m_WaitLine->value) + " s");
    m_Wait = nullptr;
}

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
    case ScriptEvent::Kind::Online:
        m_Wait = OnlineCondition(e);
        m_WaitLine = &e;
        m_Waited = 0.0;
        Pending(); // a condition that holds already costs no frame
        break;
    }
}

} // namespace Emberwild::Driver
