/*
 * Tracks at most one keyboard request and shares it with whoever opened it. Text and outcome are
 * written into that shared object, so the opener reads them from its handle even after the
 * keyboard has let go of its own reference. The ways of ending a request all go through Close.
 */
#include "engine/ui/OnScreenKeyboard.h"

namespace Engine {

std::shared_ptr<KeyboardRequest> OnScreenKeyboard::Open(std::string text, KeyboardLayout layout, bool autocorrection,
                                                        bool multiline, bool secure) {
    Close(KeyboardRequest::Status::LostFocus);
    m_Current = std::make_shared<KeyboardRequest>(
        KeyboardRequest{std::move(text), layout, autocorrection, multiline, secure, KeyboardRequest::Status::Visible});
    return m_Current;
}

std::shared_ptr<KeyboardRequest> OnScreenKeyboard::current() const {
    // Handle holders can change the status too, so a stored request that is no longer Visible
    // counts as none.
    return m_Current && m_Current->active() ? m_Current : nullptr;
}

void OnScreenKeyboard::SetText(std::string text) {
    if (auto request = current()) request->text = std::move(text);
}

void OnScreenKeyboard::Confirm(std::string text) {
    // The text must go in first: SetText ignores calls once the request has ended.
    SetText(std::move(text));
    Close(KeyboardRequest::Status::Done);
}

void OnScreenKeyboard::Cancel() { Close(KeyboardRequest::Status::Canceled); }
void OnScreenKeyboard::LoseFocus() { Close(KeyboardRequest::Status::LostFocus); }

void OnScreenKeyboard::Close(KeyboardRequest::Status status) {
    // Only an active request takes the new status, so an outcome already recorded is not
    // overwritten. It is set before the reset so that remaining handles see it.
    if (m_Current && m_Current->active()) m_Current->status = status;
    m_Current.reset();
}

} // namespace Engine
