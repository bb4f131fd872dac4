/*
 * Keeps a stack of message boxes behind one static entry point. Show records the text, copies the
 * template under the container and pushes the copy; the copy's close button leads back to
 * HideMessage, which pops the top of the stack. Both first drop references to boxes destroyed
 * elsewhere, because the stack's size decides the offset of a new box and when the container
 * hides.
 */
#include "game/core/MessageManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace Emberwild {

void MessageTemplate::ShowMessage(MessageManager& m, const std::string& t, const std::string& d) {
    if (title) title->text = t;
    if (description) description->text = d;
    if (closeButton) closeButton->onClick.AddListener(&m, &MessageManager::HideMessage);
}

void MessageManager::Awake() {
    // The first manager to wake keeps the role; a later one destroys its own object and leaves the
    // singleton as it is.
    if (s_Singleton && s_Singleton.Get() != this) {
        Object::Destroy(&gameObject());
        return;
    }
    GameObject::DontDestroyOnLoad(&gameObject());
    s_Singleton = this;
}

void MessageManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the reference to the manager in
    // use.
    if (s_Singleton.Get() == this) s_Singleton = nullptr;
}

void MessageManager::Show(const std::string& title, const std::string& text) {
    MessageManager* service = singleton();
    if (!service) return;
    Log::Info("[MessageManager] - " + title + ": " + text);
    s_History.push_back({title, text});
    if (service->messageRect) service->messageRect->SetActive(true);
    if (!service->boxTemplate || !service->messageRect) return;
    GameObject* box = GameObject::Instantiate(*service->boxTemplate, &service->messageRect->transform());
    box->SetActive(true); // the template waits inactive
    MessageTemplate* shown = box->GetComponent<MessageTemplate>();
    if (!shown) return;
    std::erase_if(service->m_Boxes, [](const Ref<MessageTemplate>& open) { return !open; });
    // Each box sits a step off the one below, so a stack shows as a stack.
    if (auto* rect = box->GetComponent<RectTransform>()) {
        // Counted before the new box is pushed: with two boxes open and an offset of (10, -10),
        // the third moves by (20, -20).
        const float depth = static_cast<float>(service->m_Boxes.size());
        rect->layout.anchoredPosition = rect->layout.anchoredPosition + service->stackOffset * depth;
    }
    service->m_Boxes.push_back(shown);
    shown->ShowMessage(*service, title, text);
}

void MessageManager::HideMessage() {
    std::erase_if(m_Boxes, [](const Ref<MessageTemplate>& box) { return !box; });
    if (m_Boxes.empty()) return;
    if (m_Boxes.size() <= 1 && messageRect) messageRect->SetActive(false);
    Object::Destroy(&m_Boxes.back()->gameObject());
    // Popped at once, since the destroyed box still counts as alive until the frame ends; a second
    // close in the same frame then reaches the next box.
    m_Boxes.pop_back();
}

std::vector<MessageManager::Box> MessageManager::Shown() const {
    std::vector<Box> boxes;
    for (const Ref<MessageTemplate>& box : m_Boxes)
        if (box) boxes.push_back({box->title ? box->title->text : "", box->description ? box->description->text : ""});
    return boxes;
}

} // namespace Emberwild
