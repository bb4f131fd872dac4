#pragma once
// One message box: its title, its text and its close button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Emberwild {

class MessageManager;

class MessageTemplate : public Engine::Component {
public:
    // References, so that a box copied from the template points into itself.
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Button> closeButton; // closes the newest box of `m`, the one on top

    void ShowMessage(MessageManager& m, const std::string& t, const std::string& d);
};

} // namespace Emberwild
