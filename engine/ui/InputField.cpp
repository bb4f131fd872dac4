#include "engine/ui/InputField.h"

#include "engine/input/InputSystem.h"

namespace Engine {

void InputField::Set(std::string text, bool notify) {
    // Text from code passes the same rules as typed text, so a field never
    // holds what it would refuse from the player.
    TextEditResult r = TextEditing::Apply("", text, contentType, characterLimit);
    if (r.text == m_Text) return;
    m_Text = std::move(r.text);
    Refresh();
    if (notify) onValueChanged.Invoke(m_Text);
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->text = TextEditing::Displayed(m_Text, contentType);
    if (Graphic* p = emptyHint.Get()) p->SetEnabled(m_Text.empty());
}

// While a field edits, the keys type text: they neither walk nor press the game's buttons.
void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    m_Focused = true;
    m_Submitted = false;
    if (Input* input = InputSystem::Current()) input->CaptureKeyboard(this);
}

void InputField::DeactivateInputField() {
    if (m_Focused) EndEdit(false);
}

void InputField::EndEdit(bool submitted) {
    m_Focused = false;
    if (Input* input = InputSystem::Current()) input->ReleaseKeyboard(this);
    m_Submitted = submitted;
    onEndEdit.Invoke(m_Text);
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}

void InputField::Update() {
    if (!m_Focused) return;
    Input* input = InputSystem::Current();
    if (!input || input->inputString().empty()) return;
    TextEditResult r = TextEditing::Apply(m_Text, input->inputString(), contentType, characterLimit);
    if (r.changed) {
        m_Text = std::move(r.text);
        Refresh();
        onValueChanged.Invoke(m_Text);
    }
    if (r.submitted) EndEdit(true);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

} // namespace Engine
