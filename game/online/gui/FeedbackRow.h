#pragma once
// One entry of the moderation panel. Everything in it was typed by other
// players, so it is shown as typed (no markup) and the message is cut at
// kMaxShownCharacters.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/FeedbackItem.h"

namespace Emberwild {

class FeedbackRow : public Engine::Component {
public:
    static constexpr std::size_t kMaxShownCharacters = 1000;
    using ItemAction = std::function<void(const FeedbackItem&)>;

    Engine::Ref<Engine::Text> info;
    Engine::Ref<Engine::Text> meta;
    Engine::Ref<Engine::Button> resolveButton;
    Engine::Ref<Engine::Button> deleteButton;
    Engine::Ref<Engine::GameObject> resolvedBadge;

    void Bind(const FeedbackItem& item, ItemAction onResolve, ItemAction onDelete);
    const FeedbackItem& item() const { return m_Item; }

    // `text` cut after `count` characters (code points), with "..." when cut.
    static std::string Shorten(const std::string& text, std::size_t count);

private:
    FeedbackItem m_Item;
};

} // namespace Emberwild
