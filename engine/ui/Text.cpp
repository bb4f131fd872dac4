/*
 * Splits a label into coloured runs and packs them with its rect and font settings into one draw
 * item.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

std::vector<TextRun> Text::Runs() const {
    if (richText) return RichText::Parse(text, color);
    if (text.empty()) return {};
    return {{text, color}};
}

void Text::AppendDrawItems(std::vector<UIDrawItem>& out, float alpha) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UIDrawItem item{.kind = UIDrawItem::Kind::Text,
                    .rect = rt->rect(),
                    .color = color,
                    .runs = Runs(),
                    .fontSize = fontSize,
                    .alignment = alignment};
    item.color.a *= alpha;
    // Each run has its own colour, so the fade must reach it too: a run at 0.5 under alpha 0.5
    // becomes 0.25.
    for (TextRun& run : item.runs) run.color.a *= alpha;
    out.push_back(std::move(item));
}

} // namespace Engine
