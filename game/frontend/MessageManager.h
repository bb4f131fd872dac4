#pragma once
// The game's message boxes: a title and a text the player closes. One
// persistent service for the whole run (made before the first scene, so a
// box raised at start or just before a scene change is never lost); any
// subsystem raises a box through the class-level Show(). Boxes stack under
// `messageRect`, the newest last and so drawn on top; every close button
// closes the newest box.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Emberwild {

class MessageTemplate;

struct MessageBox {
    std::string title;
    std::string text;
};

class MessageManager : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> messageRect;       // holds the boxes; hidden while empty
    Engine::Ref<Engine::GameObject> messageTemplate;   // a template object carrying a MessageTemplate
    static inline MessageManager* singleton = nullptr; // the instance Show() uses

    // Nothing when no message service exists.
    static void Show(const std::string& title, const std::string& text);
    // Closes the newest box; nothing when none is open.
    void HideMessage();

    // The open boxes, bottom to top, and every box raised in this run.
    static std::vector<MessageBox> Shown();
    static const std::vector<MessageBox>& History();
    static void ClearHistory(); // tests

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Open(const std::string& title, const std::string& text);
    void ForgetClosed();

    // Destruction waits for the end of the frame, so the rectangle's children
    // still list a box closed this frame: the open boxes are kept here.
    std::vector<Engine::Ref<MessageTemplate>> m_Boxes;
};

} // namespace Emberwild
