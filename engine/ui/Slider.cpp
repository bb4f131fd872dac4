/*
 * Turns a pointer position into a value within the slider's range and moves the fill and handle to
 * match. Presses and drags become a 0..1 fraction, and Set clamps, rounds, stores, redraws and
 * then notifies.
 */
#include "engine/ui/Slider.h"

#include "base/math/Mathf.h"

#include <cmath>

namespace Engine {

float Slider::normalizedValue() const {
    // A range of no width has no fraction, so 0 is returned instead of dividing by zero.
    return Mathf::Approximately(minValue, maxValue) ? 0.0f : Mathf::InverseLerp(minValue, maxValue, m_Value);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n))); }

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // The bounds may be reversed: from 10 down to 0, a fraction of 0.25 gives 7.5.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != m_Value;
    // Stored and drawn before the event runs, so listeners read the new value.
    m_Value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::FromPointer(Vector2 p) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    // With a rect starting at x 100 and 200 wide, a pointer at 150 gives 0.25.
    float n = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0.0f) : (r.width > 0 ? (p.x - r.x) / r.width : 0.0f);
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == 0 && IsInteractable()) FromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button == 0 && IsInteractable()) FromPointer(data.position);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the upper anchor moves, so the fill stretches from its own lower anchor.
        Vector2 max = fill->anchorMax();
        (vertical ? max.y : max.x) = n;
        fill->SetAnchorMax(max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 a = handle->anchorMin();
        (vertical ? a.y : a.x) = n;
        handle->SetAnchorMin(a);
        handle->SetAnchorMax(vertical ? Vector2{handle->anchorMax().x, n} : Vector2{n, handle->anchorMax().y});
    }
}

} // namespace Engine
