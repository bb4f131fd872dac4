#pragma once
// One notice line as the screen holds it: a root to show or hide, the text
// it shows, and the root's text widget (the first under it) that draws the
// text in the line's colour.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Emberwild {

class MessageForPlayer {
public:
    MessageForPlayer() = default;
    explicit MessageForPlayer(Engine::Ref<Engine::GameObject> root)
        : m_Root(std::move(root)), m_Label(m_Root ? m_Root->GetComponentInChildren<Engine::Text>(true) : nullptr) {}

    void Toggle(bool toggle) {
        if (m_Root) m_Root->SetActive(toggle);
    }
    void SetText(std::string message) {
        m_Text = std::move(message);
        if (m_Label) m_Label->text = m_Text;
    }
    // The colour with the fading alpha.
    void SetColor(Engine::Color color) {
        if (m_Label) m_Label->color = color;
    }
    const std::string& Text() const { return m_Text; }
    const Engine::Ref<Engine::GameObject>& Root() const { return m_Root; }

private:
    Engine::Ref<Engine::GameObject> m_Root;
    Engine::Ref<Engine::Text> m_Label;
    std::string m_Text;
};

} // namespace Emberwild
