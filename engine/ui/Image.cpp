/*
 * Turns a picture widget into one draw item, tinted by its colour and the groups' alpha, and cut
 * by the fill amount when its type is Filled.
 */
#include "engine/ui/Image.h"

#include "base/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

// NaN and infinities count as 0; 1.7 becomes 1.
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

} // namespace Engine
