#pragma once
// The one modal message-box service, persistent across scenes. Boxes stack
// with the newest on top; every close button closes the newest box, and the
// container hides with the last one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "base/math/Vector2.h"

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Emberwild {

class MessageManager;

// One box of the template: its title, its text and its close button.
class MessageTemplate : public Engine::Component {
public:
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Button> closeButton;

    void ShowMessage(MessageManager& m, const std::string& t, const std::string& d);
};

class MessageManager : public Engine::Component {
public:
    struct Box {
        std::string title;
        std::string text;
    };

    Engine::Ref<Engine::GameObject> messageRect; // holds the boxes; hidden when empty
    Engine::Ref<Engine::GameObject> boxTemplate; // an inactive object carrying MessageTemplate, copied per box
    Engine::Vector2 stackOffset{0, 0};           // pixels each box is moved from the one below it

    static MessageManager* singleton() { return s_Singleton.Get(); }
    // Nothing happens when no service exists.
    static void Show(const std::string& title, const std::string& text);
    void HideMessage();

    // Open boxes, bottom to top.
    std::vector<Box> Shown() const;
    // Every box shown since the program started, oldest first.
    static const std::vector<Box>& History() { return s_History; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<MessageManager> s_Singleton;
    static inline std::vector<Box> s_History;
    std::vector<Engine::Ref<MessageTemplate>> m_Boxes; // destroyed boxes linger until the frame ends
};

} // namespace Emberwild
