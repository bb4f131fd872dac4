/*
 * Sets up a column of notices and the component that draws them. MessageDisplayer owns the lines,
 * made from the template built here, and NoticeLabels copies their text and colour into the Text
 * components every frame, so changes flow one way.
 */
#include "content/screens/NoticeDisplay.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MessageDisplayer.h"

namespace Emberwild::Content {
namespace {

// The display keeps each line's text and colour as data; this draws them.
class NoticeLabels : public Engine::Component {
public:
    // Set right after the component is added; until then LateUpdate does nothing.
    Engine::Ref<MessageDisplayer> display;

    void LateUpdate() override {
        if (!display) return;
        for (const MessageDisplayer::Line& line : display->Lines()) {
            // A line may have no root object or no Text below it; such a line is skipped and the
            // rest are still drawn.
            if (!line.Label.Root()) continue;
            auto* text = line.Label.Root()->GetComponentInChildren<Engine::Text>(true);
            if (!text) continue;
            text->text = line.Label.Text();
            text->color = line.Color;
            // A height of zero or less leaves the font size alone, which is 16 from the template.
            if (line.LineHeight > 0) text->fontSize = static_cast<float>(line.LineHeight);
        }
    }
};

} // namespace

void BuildNoticeDisplay(Engine::GameObject& canvas) {
    Engine::GameObject* column = MakeWidget("Notices", canvas, At({0.5f, 1}, {0, -150}, {700, 200}));
    auto* layout = column->AddComponent<Engine::LayoutGroup>();
    layout->settings.vertical = true;
    layout->settings.spacing = 4;
    layout->settings.childAlignment = Engine::TextAnchor::UpperCenter;

    Engine::GameObject* line = Engine::GameObject::CreateTemplate("Notice");
    line->AddComponent<Engine::RectTransform>()->layout.sizeDelta = {700, 22};
    auto* text = line->AddComponent<Engine::Text>();
    text->fontSize = 16;
    text->alignment = Engine::TextAnchor::MiddleCenter;

    auto* display = column->AddComponent<MessageDisplayer>(MessageDisplayerSettings{.MessageTemplate = line});
    column->AddComponent<NoticeLabels>()->display = display;
}

} // namespace Emberwild::Content
