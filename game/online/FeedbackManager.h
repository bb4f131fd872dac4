#pragma once
// The menu's feedback form: a category, a message of at least MinLength
// characters, sent with the game's version, platform, device and the
// player's display name to the backend's "submitFeedback". Every outcome
// ends in the status line or a thank-you box, with the send button enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Emberwild {

class FeedbackManager : public Engine::Component {
public:
    static constexpr int MinLength = 5; // characters after trimming

    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::InputField> messageInput;
    Engine::Ref<Engine::Dropdown> categoryDropdown;
    Engine::Ref<Engine::Button> sendButton;
    Engine::Ref<Engine::Text> statusText;
    bool closeOnSuccess = true;

    void Open();
    void Close();
    std::string GetCategory() const;
    void Send();

    bool sending() const { return _sending; }
    bool isOpen() const { return panel && panel->activeSelf(); }
    std::string status() const { return statusText ? statusText->text : std::string(); }

private:
    void SetStatus(const std::string& text);
    void EndSending();

    bool _sending = false;
};

} // namespace Emberwild
