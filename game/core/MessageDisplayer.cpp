/*
 * Turns each pushed text into a history entry and a line in the list, with a copied object when a
 * template is set. Each line gets its own routine, which waits, lowers the line's alpha and then
 * removes object and line together. A routine holds its line's id instead of a pointer, so other
 * lines can come and go meanwhile.
 */
#include "game/core/MessageDisplayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Emberwild {

MessageDisplayer* MessageDisplayer::Instance() {
    static Engine::Ref<MessageDisplayer> instance;
    if (!instance) instance = Engine::GameObject::FindObjectOfType<MessageDisplayer>(true);
    return instance.Get();
}

void MessageDisplayer::PushMessage(const std::string& message, Engine::Color color, int lineHeight) {
    if (color == Engine::Color(0, 0, 0, 0)) color = m_Settings.BaseMessageColor;
    m_History.push_back(message);
    Engine::Ref<Engine::GameObject> root;
    if (m_Settings.MessageTemplate) {
        root = Engine::GameObject::Instantiate(*m_Settings.MessageTemplate, &transform());
        root->transform().SetAsLastSibling();
    }
    Line line{++m_NextId, MessageForPlayer(root), color, lineHeight};
    line.Label.SetText(message);
    line.Label.Toggle(true);
    m_Lines.push_back(std::move(line));
    StartRoutine(FadeAndRemove(m_NextId));
}

MessageDisplayer::Line* MessageDisplayer::Find(std::uint64_t id) {
    auto found = std::find_if(m_Lines.begin(), m_Lines.end(), [id](const Line& line) { return line.Id == id; });
    return found == m_Lines.end() ? nullptr : &*found;
}

Engine::Routine MessageDisplayer::FadeAndRemove(std::uint64_t id) {
    co_await Engine::WaitForSeconds{m_Settings.FadeDelay};
    // Looked up afresh after each wait, because the list may have changed. From alpha 1 at speed
    // 0.5 the fade takes about two seconds.
    while (Line* line = Find(id)) {
        line->Color.a -= m_Settings.FadeSpeed * Engine::Time::deltaTime();
        // A speed of zero or less would never use up the alpha, so such a line goes right after
        // the delay.
        if (line->Color.a <= 0 || m_Settings.FadeSpeed <= 0) break;
        co_await Engine::NextFrame{};
    }
    if (Line* line = Find(id)) {
        if (line->Label.Root()) Engine::Object::Destroy(line->Label.Root().Get());
        m_Lines.remove_if([id](const Line& l) { return l.Id == id; });
    }
}

} // namespace Emberwild
