#pragma once
// Requests for the device's on-screen keyboard. Gameplay opens one and keeps
// the handle; the platform layer shows it and reports back through
// Confirm/Cancel/LoseFocus (tests do the same). Opening a new request ends
// the previous one as LostFocus, as a device shows one keyboard at a time.
#include <memory>
#include <string>

namespace Engine {

enum class KeyboardLayout { Default, Ascii, NumberPad, Url, Email, Search };

struct KeyboardRequest {
    enum class Status { Visible, Done, Canceled, LostFocus };

    std::string text;
    KeyboardLayout layout = KeyboardLayout::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false; // password entry: the platform must not echo or keep it
    Status status = Status::Visible;

    bool active() const { return status == Status::Visible; }
};

class OnScreenKeyboard {
public:
    std::shared_ptr<KeyboardRequest> Open(std::string text, KeyboardLayout layout = KeyboardLayout::Default,
                                          bool autocorrection = true, bool multiline = false, bool secure = false);
    // The open request, or null when none is visible.
    std::shared_ptr<KeyboardRequest> current() const;
    bool visible() const { return current() != nullptr; }

    // Platform side.
    void SetText(std::string text);
    void Confirm(std::string text);
    void Cancel();
    void LoseFocus();

private:
    void Close(KeyboardRequest::Status status);
    std::shared_ptr<KeyboardRequest> m_Current;
};

} // namespace Engine
