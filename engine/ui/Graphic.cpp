/*
 * Turns image and text widgets into draw items. Each reads its rectangle from the RectTransform on
 * its own object, multiplies the groups' alpha into a copied colour and appends one item. Without
 * a RectTransform it appends nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// NaN and infinities become 0, an empty fill; 1.7 becomes 1.
void Image::SetFillAmount(float amount) { m_FillAmount = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f; }

void Image::AppendDrawItems(std::vector<UIDrawItem>& out, float alpha) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UIDrawItem item{.kind = UIDrawItem::Kind::Image, .rect = rt->rect(), .color = color, .sprite = sprite};
    item.color.a *= alpha;
    if (type == Type::Filled) {
        item.filled = true;
        item.fill = ImageFill::Compute(item.rect, {fillMethod, fillOrigin, fillClockwise, m_FillAmount});
    }
    out.push_back(std::move(item));
}

std::vector<TextRun> Text::Runs() const {
    if (richText) return RichText::Parse(text, color);
    if (text.empty()) return {};
    return {{text, color}};
}

void Text::AppendDrawItems(std::vector<UIDrawItem>& out, float alpha) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UIDrawItem item{.kind = UIDrawItem::Kind::Text, .rect = rt->rect(), .color = color, .runs = Runs(),
                    .fontSize = fontSize, .alignment = alignment};
    item.color.a *= alpha;
    // Runs carry their own colours, so the group alpha must reach them as well as item.color.
    for (TextRun& run : item.runs) run.color.a *= alpha;
    out.push_back(std::move(item));
}

} // namespace Engine
