/*
 * Tells the player when the backend's title data names a newer version than the running one. The
 * check runs at once if the account is logged in, otherwise on its login event, and the answer
 * goes to OnTitleData, which compares the versions and shows the message. _alreadyNotified is set
 * when the message is shown, so a check that failed or found nothing new can be repeated.
 */
#include "game/online/UpdateChecker.h"

#include <charconv>

#include "backend/client/BackendClient.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/MessageManager.h"
#include "game/online/BackendService.h"
#include "game/online/NicknameRules.h"
#include "game/online/PlayFabManager.h"

using namespace Engine;

namespace Emberwild {
namespace {

std::string Entry(const std::map<std::string, std::string>& data, const char* key) {
    const auto found = data.find(key);
    return found == data.end() ? std::string() : found->second;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains `what` is not
    // replaced again. `what` must not be empty, since an empty string is found at every position.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

void UpdateChecker::Bootstrap() {
    GameObject* object = GameObject::Create("UpdateChecker");
    GameObject::DontDestroyOnLoad(object);
    object->AddComponent<UpdateChecker>();
}

void UpdateChecker::Start() {
    PlayFabManager* account = PlayFabManager::Instance;
    if (!account) return;
    // A login that ended before this Start has already raised its event, so waiting for it would
    // miss the check.
    if (account->IsLoggedIn) {
        CheckForUpdate();
        return;
    }
    account->OnLoggedIn.Add({this, &UpdateChecker::CheckForUpdate});
    m_Subscribed = true;
}

void UpdateChecker::OnDestroy() {
    if (m_Subscribed && PlayFabManager::Instance)
        PlayFabManager::Instance->OnLoggedIn.Remove({this, &UpdateChecker::CheckForUpdate});
}

void UpdateChecker::CheckForUpdate() {
    Backend::BackendClient* client = BackendService::Client();
    if (_alreadyNotified || !client) return;
    client->GetTitleData(
        {PlatformVersionKey, KeyTitle, KeyMessage}, [this](const Backend::DataMap& data) { OnTitleData(data); },
        [](const Backend::BackendError& error) {
            Log::Warning("[UpdateChecker] GetTitleData failed: " + error.GenerateErrorReport());
        });
}

void UpdateChecker::OnTitleData(const std::map<std::string, std::string>& data) {
    const std::string latest = Entry(data, PlatformVersionKey);
    // The flag is tested again here because two requests may be under way before the first answer
    // arrives.
    if (_alreadyNotified || latest.empty() || !IsNewer(latest, Application::version())) return;
    std::string title = Entry(data, KeyTitle);
    std::string text = Entry(data, KeyMessage);
    // A missing or empty entry falls back to the built-in wording, so a version entry alone is
    // enough for a notice.
    if (title.empty()) title = DefaultTitle;
    if (text.empty()) text = DefaultMessage;
    _alreadyNotified = true;
    MessageManager::Show(title, ReplaceAll(text, "{version}", latest));
    Log::Info("[UpdateChecker] Update available: current " + Application::version() + ", latest " + latest + ".");
}

// Gives at least one number and turns unreadable parts into 0: "1.2.x" becomes 1, 2, 0.
std::vector<int> UpdateChecker::Parse(const std::string& version) {
    const std::string trimmed = NicknameRules::Trim(version);
    if (trimmed.empty()) return {0};
    std::vector<int> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = trimmed.find('.', start);
        // For the last part `dot` is npos and the length comes out huge; substr cuts it at the end
        // of the text.
        const std::string_view part = std::string_view(trimmed).substr(start, dot - start);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first non-digit without an error, so the end is checked too:
        // "3b" counts as 0, not 3.
        parts.push_back(error == std::errc() && end == part.data() + part.size() ? value : 0);
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// Parts are compared as numbers from the left and missing ones count as 0: 1.10 is newer than 1.9,
// while 1.2 and 1.2.0 are equal and give false.
bool UpdateChecker::IsNewer(const std::string& candidate, const std::string& current) {
    const std::vector<int> a = Parse(candidate);
    const std::vector<int> b = Parse(current);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

} // namespace Emberwild
