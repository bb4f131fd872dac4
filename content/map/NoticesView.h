#pragma once
// Shows the newest notices of the message display on the game screen, one
// label per line, newest at the bottom, fading as the display fades them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/MessageDisplayer.h"

namespace Emberwild::Content {

class NoticesView : public Engine::Component {
public:
    Engine::Ref<MessageDisplayer> source;
    std::vector<Engine::Ref<Engine::Text>> labels; // top to bottom

protected:
    void LateUpdate() override;
};

// The display and its view on the canvas, above the joystick.
MessageDisplayer* BuildNotices(Engine::GameObject& canvas);

} // namespace Emberwild::Content
