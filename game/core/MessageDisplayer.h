#pragma once
// Short notices on the game screen: each pushed line shows at the end of the
// list, waits m_FadeDelay seconds, fades out at m_FadeSpeed and goes.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "base/math/Color.h"
#include "game/core/MessageForPlayer.h"

namespace Emberwild {

struct MessageDisplayerSettings {
    Engine::Ref<Engine::GameObject> MessageTemplate; // a line's object; none keeps the lines as data only
    Engine::Color BaseMessageColor{1, 1, 1, 1};
    float FadeDelay = 3.0f; // seconds before a line fades
    float FadeSpeed = 1.0f; // alpha per second
};

class MessageDisplayer : public Engine::Component {
public:
    struct Line {
        std::uint64_t Id = 0;
        MessageForPlayer Label;
        Engine::Color Color;
        int LineHeight = 0;
    };

    explicit MessageDisplayer(MessageDisplayerSettings settings = {}) : m_Settings(std::move(settings)) {}

    // The scene's one displayer, found on first use and kept.
    static MessageDisplayer* Instance();

    // A colour of (0, 0, 0, 0) stands for the base colour.
    void PushMessage(const std::string& message, Engine::Color color = {0, 0, 0, 0}, int lineHeight = 0);
    // Oldest first.
    const std::list<Line>& Lines() const { return m_Lines; }
    // Every text pushed since the displayer was created, oldest first.
    const std::vector<std::string>& History() const { return m_History; }

private:
    Engine::Routine FadeAndRemove(std::uint64_t id);
    Line* Find(std::uint64_t id);

    MessageDisplayerSettings m_Settings;
    std::list<Line> m_Lines;
    std::vector<std::string> m_History;
    std::uint64_t m_NextId = 0;
};

} // namespace Emberwild
