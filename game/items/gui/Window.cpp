/*
 * Opens and closes a panel by following the inventory state, with IsOpen guarding against repeated
 * calls. Start finds the content, subscribes to the state and closes the panel at once; from then
 * on On_InventoryStateChanged picks Open or Close(false). Disable does the actual hiding, directly
 * for an instant close and through a delayed routine for a normal one.
 */
#include "game/items/gui/Window.h"

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"

namespace Emberwild::GUISystem {

void Window::Start() {
    // Close returns early on a closed window, so the flag is raised first to let Close(true) below
    // do its work.
    IsOpen = true;
    if (transform().childCount() > 0) content = &transform().GetChild(0)->gameObject();
    if (content) content->SetActive(false);
    SetSpeeds();
    if (InventoryController* inventory = InventoryController::Instance()) {
        inventory->State.AddChangeListener(BindTo<void()>(this, &Window::On_InventoryStateChanged));
        m_ListensToState = true;
    }
    Close(true);
}

void Window::OnDestroy() {
    if (!m_ListensToState) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener({this, &Window::On_InventoryStateChanged});
}

void Window::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    InventoryState state = inventory->State.Get();
    // A Manual window never matches here: it opens through a direct call to Open, and a state
    // change closes it.
    bool opens =
        state != InventoryState::Closed && (m_OpenTrigger == OpenTrigger::InventoryOpened ||
                                            (m_OpenTrigger == OpenTrigger::SpecificState && state == m_StateTrigger));
    if (opens) {
        Open();
        return;
    }
    Close(false);
}

void Window::Open() {
    // Going from one matching state to another lands here, so the panel plays its refresh and does
    // not show itself anew.
    if (IsOpen) {
        Refresh();
        return;
    }
    // A close less than 0.5 seconds ago still has DisableAfterDelay waiting, which would hide the
    // panel just reopened.
    StopAllRoutines();
    if (m_CanvasGroup) {
        m_CanvasGroup->alpha = 1.0f;
        m_CanvasGroup->interactable = true;
        m_CanvasGroup->blocksRaycasts = true;
    }
    SetSpeeds();
    Trigger("Show");
    if (content) content->SetActive(true);
    IsOpen = true;
}

void Window::Close(bool instant) {
    if (!IsOpen) return;
    SetSpeeds();
    if (instant) {
        // Normalized time 1 puts the animation at its end, so no hiding is seen.
        if (m_Animator && m_Animator->controller()) m_Animator->Play("Hide", 0, 1.0f);
        Disable();
    } else {
        Trigger("Hide");
        StartRoutine(DisableAfterDelay());
    }
    // Cleared at once, although the content stays for the delay, so an Open in that time runs in
    // full.
    IsOpen = false;
}

void Window::Refresh() { Trigger("Refresh"); }

void Window::SetSpeeds() {
    if (!m_Animator || !m_Animator->controller()) return;
    m_Animator->SetFloat("Show Speed", m_ShowSpeed);
    m_Animator->SetFloat("Hide Speed", m_HideSpeed);
    m_Animator->SetFloat("Refresh Speed", m_RefreshSpeed);
}

void Window::Trigger(const char* name) {
    if (m_Animator && m_Animator->controller()) m_Animator->SetTrigger(name);
}

void Window::Disable() {
    if (content) content->SetActive(false);
    if (m_CanvasGroup) {
        m_CanvasGroup->alpha = 0.0f;
        m_CanvasGroup->interactable = false;
        m_CanvasGroup->blocksRaycasts = false;
    }
}

Engine::Routine Window::DisableAfterDelay() {
    co_await Engine::WaitForSeconds{kDisableDelay};
    Disable();
}

} // namespace Emberwild::GUISystem
