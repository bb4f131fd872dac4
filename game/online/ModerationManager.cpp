/*
 * Loads the feedback list, draws one row per entry and sends the moderator's changes to the
 * backend. Open calls Refresh, whose reply passes through OnListed to Populate; the handlers given
 * to each row lead to ResolveItem or DeleteItem, and Change reloads the list once the backend has
 * accepted the change. Callbacks that touch the panel hold a Ref and test it, since the panel may
 * be gone by then. _loading admits one list request at a time, while m_Changing counts the changes
 * still waiting.
 */
#include "game/online/ModerationManager.h"

#include <nlohmann/json.hpp>

#include "backend/client/BackendClient.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/online/BackendService.h"
#include "game/online/PlayFabManager.h"

using namespace Engine;

namespace Emberwild {

// The button starts hidden and appears only once CheckModerator has found the marker. If the
// player is already logged in the check runs at once; otherwise it waits for OnLoggedIn, and
// m_Subscribed records that there is a listener to remove.
void ModerationManager::Start() {
    if (moderationButton) moderationButton->SetActive(false);
    if (rowTemplate) rowTemplate->gameObject().SetActive(false);
    PlayFabManager* account = PlayFabManager::Instance;
    if (!account) return;
    if (account->IsLoggedIn) {
        CheckModerator();
        return;
    }
    account->OnLoggedIn.Add({this, &ModerationManager::CheckModerator});
    m_Subscribed = true;
}

// Removes the listener only if Start added one and the account manager still exists. The object
// and method pair has to match the one passed to Add.
void ModerationManager::OnDestroy() {
    if (m_Subscribed && PlayFabManager::Instance)
        PlayFabManager::Instance->OnLoggedIn.Remove({this, &ModerationManager::CheckModerator});
}

void ModerationManager::SetStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

void ModerationManager::CheckModerator() {
    const PlayFabManager* account = PlayFabManager::Instance;
    Backend::BackendClient* client = BackendService::Client();
    if (!account || account->PlayFabId.empty() || !client) return;
    Ref<ModerationManager> self = this;
    client->GetReadOnlyData(
        {ModeratorDataKey},
        [self](const Backend::DataMap& data) {
            if (!self) return;
            const auto it = data.find(ModeratorDataKey);
            // Only the exact text "true" makes a moderator; a missing key, "True" or "1" does not.
            // The button is set in both cases, so a later check can also hide it again.
            self->_isModerator = it != data.end() && it->second == "true";
            if (self->moderationButton) self->moderationButton->SetActive(self->_isModerator);
        },
        [](const Backend::BackendError& error) {
            Log::Warning("[Moderation] GetUserReadOnlyData failed: " + error.GenerateErrorReport());
        });
}

void ModerationManager::Open() {
    if (panel) panel->SetActive(true);
    Refresh();
}

void ModerationManager::Close() {
    if (panel) panel->SetActive(false);
}

// Calls made while a list request is waiting are ignored. The client is tested before _loading is
// set, so that exit cannot leave the flag raised; after that, either callback lowers it.
void ModerationManager::Refresh() {
    if (_loading) return;
    Backend::BackendClient* client = BackendService::Client();
    if (!client) return SetStatus("Failed: no connection");
    _loading = true;
    SetStatus("Loading...");
    Ref<ModerationManager> self = this;
    client->ExecuteFunction(
        "getFeedback", nlohmann::json::object(),
        [self](const Backend::ExecuteFunctionResult& reply) {
            if (self) self->OnListed(reply);
        },
        [self](const Backend::BackendError& error) {
            if (!self) return;
            self->_loading = false;
            self->SetStatus("Failed: " + error.message);
            Log::Warning("[Moderation] getFeedback failed: " + error.GenerateErrorReport());
        });
}

// Lowers _loading first because several of the paths below return early. The order runs from the
// outside in: an error from the function, a null or malformed result, an error text inside the
// result, and finally the items. Only the last step touches the rows, so a failed reload leaves
// the earlier list on screen.
void ModerationManager::OnListed(const Backend::ExecuteFunctionResult& reply) {
    _loading = false;
    if (reply.error) return SetStatus("Error: " + reply.error->message);
    std::optional<GetFeedbackResult> result;
    if (!reply.result.is_null()) {
        std::string reason;
        result = GetFeedbackResult::FromJson(reply.result, reason);
        if (!result) Log::Warning("[Moderation] Failed to parse CloudScript result: " + reason);
    }
    if (!result) return SetStatus("Could not load feedback.");
    if (!result->error.empty())
        return SetStatus(result->error == "not_authorized" ? "Not authorized." : "Could not load feedback.");
    Populate(result->items);
}

void ModerationManager::Populate(const std::vector<FeedbackItem>& items) {
    if (!content || !rowTemplate) return;
    // From the last child to the first; destruction waits for the frame's end.
    Transform& parent = content->transform();
    for (int i = parent.childCount(); i-- > 0;) {
        GameObject& child = parent.GetChild(i)->gameObject();
        // The template lives under the same parent as the rows and must survive, since later rows
        // are copied from it.
        if (&child != &rowTemplate->gameObject()) GameObject::Destroy(&child);
    }
    m_Rows.clear();
    if (items.empty()) return SetStatus("No feedback yet.");
    SetStatus(std::to_string(items.size()) + " item(s).");
    Ref<ModerationManager> self = this;
    for (const FeedbackItem& item : items) {
        GameObject* row = GameObject::Instantiate(rowTemplate->gameObject(), &parent);
        // Start switched the template off, so a copy has to be switched on to be seen.
        row->SetActive(true);
        FeedbackRow* shown = row->GetComponent<FeedbackRow>();
        m_Rows.emplace_back(shown);
        shown->Bind(
            item,
            [self](const FeedbackItem& i) {
                if (self) self->ResolveItem(i);
            },
            [self](const FeedbackItem& i) {
                if (self) self->DeleteItem(i);
            });
    }
}

std::vector<FeedbackRow*> ModerationManager::Rows() const {
    std::vector<FeedbackRow*> rows;
    for (const auto& row : m_Rows)
        if (row) rows.push_back(row.Get());
    return rows;
}

void ModerationManager::ResolveItem(const FeedbackItem& item) {
    Change("resolveFeedback", "Updating...", "[Moderation] resolveFeedback failed: ", item);
}

void ModerationManager::DeleteItem(const FeedbackItem& item) {
    Change("deleteFeedback", "Deleting...", "[Moderation] deleteFeedback failed: ", item);
}

// Shared path of resolve and delete: `function` is the backend call, `status` the text shown while
// it waits, `failure` the start of the log line. An entry without an id, or a missing client, ends
// here before the status or counter changes. Each request adds one to m_Changing and its reply
// takes one off: with two deletes waiting the count is 2, the first reply makes it 1, and busy()
// stays true.
void ModerationManager::Change(const char* function, const char* status, const char* failure,
                               const FeedbackItem& item) {
    Backend::BackendClient* client = BackendService::Client();
    if (item.id.empty() || !client) return;
    SetStatus(status);
    Ref<ModerationManager> self = this;
    // The error callback keeps its own copy of the text, so it does not depend on how long the
    // caller's pointer stays valid.
    const std::string warning = failure;
    ++m_Changing;
    client->ExecuteFunction(
        function, nlohmann::json{{"id", item.id}},
        [self](const Backend::ExecuteFunctionResult& reply) {
            if (!self) return;
            --self->m_Changing;
            if (reply.error) return self->SetStatus("Error: " + reply.error->message);
            // The rows are not edited in place; a fresh list from the backend shows the result of
            // the change.
            self->Refresh();
        },
        [self, warning](const Backend::BackendError& error) {
            if (!self) return;
            --self->m_Changing;
            self->SetStatus("Failed: " + error.message);
            Log::Warning(warning + error.GenerateErrorReport());
        });
}

} // namespace Emberwild
