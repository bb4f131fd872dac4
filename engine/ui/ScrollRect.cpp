/*
 * Scrolls by changing the content's anchoredPosition while the view stays still. Dragging and the
 * wheel go through MoveContent, which applies the axis switches and limits. While a drag lasts,
 * LateUpdate measures the content's speed, and after release it carries the motion on through the
 * same MoveContent. Listeners hear of moves through onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "base/math/Mathf.h"

#include <cmath>

namespace Engine {

Rect ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v->rect();
    auto* own = GetComponent<RectTransform>();
    return own ? own->rect() : Rect{};
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    Rect view = ViewRect(), r = c->rect();
    // For a view from y 100 to 400 and content 900 high starting at -200, 600 pixels are hidden
    // and the result is (100 + 200) / 600 = 0.5. Content that fits reports left and top, which
    // also avoids dividing by zero.
    auto axis = [](float viewMin, float contentMin, float hidden, float whenFits) {
        return hidden > 0.0f ? (viewMin - contentMin) / hidden : whenFits;
    };
    return {axis(view.x, r.x, r.width - view.width, 0.0f), axis(view.y, r.y, r.height - view.height, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view = ViewRect(), r = c->rect();
    Vector2 delta;
    float hiddenX = r.width - view.width, hiddenY = r.height - view.height;
    // Inverts normalizedPosition by finding where the content's edge must lie and moving it by the
    // difference. An axis with nothing hidden is left alone.
    if (hiddenX > 0.0f) delta.x = (view.x - Mathf::Clamp01(n.x) * hiddenX) - r.x;
    if (hiddenY > 0.0f) delta.y = (view.y - Mathf::Clamp01(n.y) * hiddenY) - r.y;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    // Fires even when the position did not change, unlike MoveContent, so a listener that sets the
    // position again must guard against recursion.
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    Rect view = ViewRect(), r = c->rect();
    // Keep the view covered: content may move only within its hidden part.
    auto clampAxis = [](float d, float viewMin, float viewMax, float contentMin, float contentMax) {
        // The two limits are the moves that align the far edges and the near edges. A view of
        // 100..400 over content of -200..700 allows -300 to 300. When the content is smaller than
        // the view the limits swap order, hence min and max.
        float lo = std::min(viewMax - contentMax, viewMin - contentMin),
              hi = std::max(viewMax - contentMax, viewMin - contentMin);
        return Mathf::Clamp(d, lo, hi);
    };
    delta.x = clampAxis(delta.x, view.x, view.xMax(), r.x, r.xMax());
    delta.y = clampAxis(delta.y, view.y, view.yMax(), r.y, r.yMax());
    if (delta == Vector2{}) return;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    m_Dragging = true;
    m_Velocity = {};
    m_DragStartPointer = data.position;
    // m_LastContent starts here too, so the first velocity sample does not include movement from
    // before the drag.
    if (RectTransform* c = content.Get()) m_DragStartContent = m_LastContent = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || !m_Dragging) return;
    // Measured from the start of the drag rather than the last event, so after being held at a
    // limit the content lines up with the pointer again once it returns.
    Vector2 wanted = m_DragStartContent + (data.position - m_DragStartPointer);
    MoveContent(wanted - c->anchoredPosition());
}

void ScrollRect::OnScroll(PointerEventData& data) {
    m_Velocity = {};
    // The wheel's y moves vertical lists; a horizontal-only view takes it as x.
    Vector2 d = data.scrollDelta * scrollSensitivity;
    if (!vertical && horizontal && d.x == 0.0f) d.x = d.y;
    // With y up, a positive wheel value moves the content down and shows what lies above.
    MoveContent({d.x, -d.y});
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    float dt = Time::unscaledDeltaTime();
    if (!c || dt <= 0.0f) return;
    if (m_Dragging) {
        Vector2 now = c->anchoredPosition();
        // Blends towards the latest speed, by 0.16 at a dt of 0.016. This runs on frames without
        // pointer movement too, so holding still before release lets the speed fade.
        m_Velocity = Vector2::Lerp(m_Velocity, (now - m_LastContent) / dt, Mathf::Clamp01(dt * 10.0f));
        m_LastContent = now;
        return;
    }
    // Below one pixel per second the motion counts as finished.
    if (!inertia || m_Velocity.SqrMagnitude() < 1.0f) {
        m_Velocity = {};
        return;
    }
    // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, 1000 pixels
    // per second become 135 after one second, however many frames that took.
    m_Velocity *= std::pow(decelerationRate, dt);
    Vector2 before = c->anchoredPosition();
    MoveContent(m_Velocity * dt);
    // Compares the real movement with the requested one; an axis that covered less than half of it
    // was held by a limit or is switched off.
    Vector2 moved = c->anchoredPosition() - before;
    // Hitting an end stops the motion on that axis.
    if (std::fabs(moved.x) < std::fabs(m_Velocity.x * dt) * 0.5f) m_Velocity.x = 0.0f;
    if (std::fabs(moved.y) < std::fabs(m_Velocity.y * dt) * 0.5f) m_Velocity.y = 0.0f;
}

} // namespace Engine
