/*
 * Feeds touch buttons and desktop keys into the same PlayerInputHandler::ButtonAction call,
 * identified by action name. A touch button remembers whether it is held and reports only changes,
 * while the desktop component polls the keyboard and two mouse buttons each frame and forwards
 * presses and releases.
 */
#include "game/player/OnScreenButton.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/items/InventoryController.h"
#include "game/player/PlayerInputHandler.h"

using namespace Engine;

namespace Emberwild {

void OnScreenButton::Send(bool hold) {
    // Drops repeats, so a button disabled while held sends one release and a later pointer-up
    // sends nothing more.
    if (hold == m_Held) return;
    m_Held = hold;
    if (handler) handler->ButtonAction(action, hold);
}

void OnScreenButton::OnPointerDown(PointerEventData&) { Send(true); }
void OnScreenButton::OnPointerUp(PointerEventData&) { Send(false); }
// A button hidden while held must not leave its action held.
void OnScreenButton::OnDisable() { Send(false); }

void DesktopControls::Update() {
    const Input* input = InputSystem::Current();
    // Handled before the handler test, so the craft key works without a handler. The button must
    // be both visible and interactable, as it would be for a click.
    if (input && input->GetKeyDown(KeyCode::Q) && craftButton && craftButton->gameObject().activeInHierarchy() &&
        craftButton->IsInteractable())
        craftButton->onClick.Invoke();
    if (!input || !handler) return;
    struct Binding {
        KeyCode key;
        const char* action;
    };
    static constexpr Binding kKeys[] = {
        {KeyCode::Space, "Jump"}, {KeyCode::LeftShift, "Run"}, {KeyCode::C, "Crouch"},
        {KeyCode::E, "Interact"}, {KeyCode::Tab, "Inventory"}, {KeyCode::I, "Inventory"},
        {KeyCode::B, "Build"},    {KeyCode::R, "Rotate"},      {KeyCode::X, "ExitBuild"}};
    for (const Binding& b : kKeys) {
        // Only presses are blocked while the keyboard is captured. Releases still go through,
        // otherwise an action begun before the capture, such as running, would stay held.
        if (input->GetKeyDown(b.key) && !input->keyboardCaptured()) handler->ButtonAction(b.action, true);
        if (input->GetKeyUp(b.key)) handler->ButtonAction(b.action, false);
    }
    // Clicks on an open inventory's slots are not blows or aims (a release still ends them).
    const InventoryController* inventory = InventoryController::Instance();
    const bool screenOpen = inventory && !inventory->IsClosed();
    for (int button = 0; button < 2; ++button) {
        const char* action = button == 0 ? "Attack" : "Aim";
        if (screenOpen && input->GetMouseButtonDown(button)) continue;
        if (input->GetMouseButtonDown(button)) handler->ButtonAction(action, true);
        if (input->GetMouseButtonUp(button)) handler->ButtonAction(action, false);
    }
}

} // namespace Emberwild
