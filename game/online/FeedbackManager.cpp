/*
 * Checks the form, sends it to the backend and makes the form usable again when a reply arrives.
 * Send tests in order for a request under way, the message length, and the login and client; only
 * after that does it set _sending and disable the button, so the early exits have nothing to undo.
 * Failures come by two routes: an error raised by the backend function arrives in the first
 * callback as result.error, a failed request in the second.
 */
#include "game/online/FeedbackManager.h"

#include <nlohmann/json.hpp>

#include "backend/client/BackendClient.h"
#include "base/text/DisplayNameRules.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/MessageManager.h"
#include "game/online/BackendService.h"
#include "game/online/PlayFabManager.h"

using namespace Engine;

namespace Emberwild {
namespace {

// Counts code points, not bytes, by skipping UTF-8 continuation bytes, whose top two bits are 10.
// "é" as C3 A9 counts once: C3 masks to C0 and is counted, A9 masks to 80 and is not.
std::size_t Characters(const std::string& utf8) {
    std::size_t count = 0;
    for (const unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

void FeedbackManager::Open() {
    if (panel) panel->SetActive(true);
    SetStatus("");
}

void FeedbackManager::Close() {
    if (panel) panel->SetActive(false);
}

// A form without a dropdown, or with an empty one, still sends a category.
std::string FeedbackManager::GetCategory() const {
    if (!categoryDropdown || categoryDropdown->options().empty()) return "general";
    return categoryDropdown->selectedText();
}

void FeedbackManager::SetStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

// Undoes both halves of the sending state together; clearing just one would leave a dead button or
// a Send that returns at once.
void FeedbackManager::EndSending() {
    _sending = false;
    if (sendButton) sendButton->interactable = true;
}

void FeedbackManager::Send() {
    if (_sending) return;
    const std::string message = messageInput ? Base::DisplayNameRules::Trim(messageInput->text()) : std::string();
    // The length is taken after trimming, so "  ok  " counts as 2 characters and is turned down,
    // as is a missing input field, which reads as empty.
    if (Characters(message) < static_cast<std::size_t>(MinLength)) return SetStatus("Please enter a longer message.");
    PlayFabManager* account = PlayFabManager::Instance;
    Backend::BackendClient* client = BackendService::Client();
    if (!account || !account->IsLoggedIn || !client) return SetStatus("No connection. Please try again when online.");
    _sending = true;
    if (sendButton) sendButton->interactable = false;
    SetStatus("Sending...");
    const nlohmann::json parameter = {{"category", GetCategory()},
                                      {"message", message},
                                      {"version", Application::version()},
                                      {"platform", Application::platform()},
                                      {"device", Application::deviceModel()},
                                      {"nickname", account->DisplayName}};
    // The reply may arrive after the form is destroyed. Both callbacks test this Ref first and
    // then do nothing, not even log.
    Ref<FeedbackManager> self = this;
    client->ExecuteFunction(
        "submitFeedback", parameter,
        [self](const Backend::ExecuteFunctionResult& result) {
            if (!self) return;
            self->EndSending();
            if (result.error) {
                self->SetStatus("Failed to send. Please try again.");
                Log::Warning("[Feedback] CloudScript error: " + result.error->error + " - " + result.error->message +
                             "\n" + result.error->stackTrace);
                return;
            }
            // Only success clears the text; after a failure the message stays in the field for
            // another try.
            if (self->messageInput) self->messageInput->SetText("");
            MessageManager::Show("THANK YOU", "Your feedback has been sent. Thanks for helping improve the game!");
            self->SetStatus("");
            if (self->closeOnSuccess) self->Close();
        },
        [self](const Backend::BackendError& error) {
            if (!self) return;
            self->EndSending();
            self->SetStatus("Failed to send. Please try again.");
            Log::Warning("[Feedback] ExecuteCloudScript failed: " + error.GenerateErrorReport());
        });
}

} // namespace Emberwild
