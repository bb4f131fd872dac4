#pragma once
// One notice line as the screen holds it: a root to show or hide and the
// text it shows.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Emberwild {

class MessageForPlayer {
public:
    MessageForPlayer() = default;
    explicit MessageForPlayer(Engine::Ref<Engine::GameObject> root) : m_Root(std::move(root)) {}

    void Toggle(bool toggle) {
        if (m_Root) m_Root->SetActive(toggle);
    }
    void SetText(std::string message) { m_Text = std::move(message); }
    const std::string& Text() const { return m_Text; }
    const Engine::Ref<Engine::GameObject>& Root() const { return m_Root; }

private:
    Engine::Ref<Engine::GameObject> m_Root;
    std::string m_Text;
};

} // namespace Emberwild
