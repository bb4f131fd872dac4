/*
 * Copies the display's message lines into a fixed set of labels, which BuildNotices creates and
 * links to the display through source.
 */
#include "content/map/NoticesView.h"

#include <iterator>

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"

using namespace Engine;

namespace Emberwild::Content {

void NoticesView::LateUpdate() {
    if (!source) return;
    const std::list<MessageDisplayer::Line>& lines = source->Lines();
    // Starts past the newest line and steps back once per label. With two lines and five labels,
    // the last two labels are filled and the other three cleared.
    auto line = lines.end();
    // The newest lines fill the labels from the bottom up.
    for (std::size_t i = labels.size(); i-- > 0;) {
        Text* label = labels[i].Get();
        // A missing label is skipped before the iterator moves, so it does not use up a line.
        if (!label) continue;
        // Once begin() is reached it stays reached, so all remaining labels get empty text.
        const bool shown = line != lines.begin();
        if (shown) --line;
        label->text = shown ? line->Label.Text() : std::string{};
        if (shown) label->color = line->Color;
    }
}

MessageDisplayer* BuildNotices(GameObject& canvas) {
    MessageDisplayer* display = GameObject::Create("Notices")->AddComponent<MessageDisplayer>();
    NoticesView* view = canvas.AddComponent<NoticesView>();
    view->source = display;
    constexpr int kLines = 5;
    for (int i = 0; i < kLines; ++i) {
        Text* label =
            MakeLabel("Notice" + std::to_string(i), canvas,
                      At({0, 0}, {240, 420 - 24.0f * static_cast<float>(kLines - 1 - i)}, {440, 22}), "", 17.0f, false);
        label->raycastTarget = false;
        view->labels.emplace_back(label);
    }
    return display;
}

} // namespace Emberwild::Content
