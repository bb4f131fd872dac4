/*
 * Turns a held pointer into a pair of axis values and moves the knob to match.
 */
#include "engine/ui/Joystick.h"

#include "engine/input/InputSystem.h"

namespace Engine {

void Joystick::Follow(Vector2 pointer) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    float reach = radius > 0.0f ? radius : r.width * 0.5f;
    if (reach <= 0.0f) return;
    // With a reach of 50, a pointer 30 to the right gives 0.6; one 80 away is cut to length 1.
    Vector2 v = Vector2::ClampMagnitude((pointer - r.center()) / reach, 1.0f);
    // Values past the dead zone are not rescaled.
    if (v.Magnitude() < deadZone) v = {};
    m_Value = v;
    if (RectTransform* k = knob.Get()) k->SetScreenPosition(r.center() + v * reach);
    Publish();
}

void Joystick::Release() {
    m_Value = {};
    if (RectTransform* k = knob.Get())
        if (auto* rt = GetComponent<RectTransform>()) k->SetScreenPosition(rt->rect().center());
    Publish();
}

void Joystick::Publish() { InputSystem::FeedAxes(this, horizontalAxis, verticalAxis, m_Value); }

} // namespace Engine
