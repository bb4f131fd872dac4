/*
 * Raises message boxes through a static entry that forwards to one surviving instance. Show()
 * records and logs the box, then Open() copies the template under the rectangle, fills the copy
 * and keeps a reference to it in m_Boxes. HideMessage() takes the last entry off that list and
 * hides the rectangle when no other box is left. Both Open() and HideMessage() drop dead
 * references first, so the list's size is the number of open boxes.
 */
#include "game/frontend/MessageManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/frontend/MessageTemplate.h"

using namespace Engine;

namespace Emberwild {
namespace {

std::vector<MessageBox>& RunHistory() {
    static std::vector<MessageBox> history;
    return history;
}

} // namespace

void MessageManager::Awake() {
    if (singleton && singleton != this) {
        Destroy(&gameObject());
        return;
    }
    GameObject::DontDestroyOnLoad(&gameObject());
    singleton = this;
    if (messageRect && m_Boxes.empty()) messageRect->SetActive(false);
}

void MessageManager::OnDestroy() {
    // A duplicate destroyed by Awake() also gets here and must leave the real instance in place.
    if (singleton == this) singleton = nullptr;
}

void MessageManager::Show(const std::string& title, const std::string& text) {
    // Recorded before the service check, so History() also holds boxes that were never shown.
    RunHistory().push_back({title, text});
    Log::Info("[Message] - " + title + ": " + text);
    if (!singleton) {
        Log::Warning("[Message] - no message service; the box \"" + title + "\" is not shown");
        return;
    }
    singleton->Open(title, text);
}

void MessageManager::Open(const std::string& title, const std::string& text) {
    if (!messageRect || !messageTemplate) return;
    ForgetClosed();
    messageRect->SetActive(true);
    GameObject* box = GameObject::Instantiate(*messageTemplate, &messageRect->transform());
    box->SetActive(true);
    MessageTemplate* view = box->GetComponent<MessageTemplate>();
    if (!view) {
        Log::Error("[Message] - the message template has no MessageTemplate");
        Destroy(box);
        return;
    }
    view->ShowMessage(*this, title, text);
    m_Boxes.emplace_back(view);
}

void MessageManager::HideMessage() {
    ForgetClosed();
    if (m_Boxes.empty()) return;
    // A single entry is the box about to close; with two entries the rectangle stays up for the
    // other.
    if (m_Boxes.size() <= 1 && messageRect) messageRect->SetActive(false);
    MessageTemplate* newest = m_Boxes.back().Get();
    m_Boxes.pop_back();
    Destroy(&newest->gameObject());
}

void MessageManager::ForgetClosed() {
    std::erase_if(m_Boxes, [](const Ref<MessageTemplate>& box) { return !box; });
}

std::vector<MessageBox> MessageManager::Shown() {
    std::vector<MessageBox> shown;
    if (!singleton) return shown;
    for (const Ref<MessageTemplate>& ref : singleton->m_Boxes)
        if (const MessageTemplate* box = ref.Get())
            shown.push_back({box->title ? box->title->text : std::string(),
                             box->description ? box->description->text : std::string()});
    return shown;
}

const std::vector<MessageBox>& MessageManager::History() { return RunHistory(); }

void MessageManager::ClearHistory() { RunHistory().clear(); }

} // namespace Emberwild
