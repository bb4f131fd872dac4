#include "engine/ui/Joystick.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <cstdint>

namespace Engine {

namespace {
void SetAxes(const void* owner, const std::string& x, const std::string& y, Vector2 v) {
    Input* input = InputSystem::Current();
    if (!input) return;
    auto id = reinterpret_cast<std::uintptr_t>(owner);
    input->SetAxisInput(x, v.x, id);
    input->SetAxisInput(y, v.y, id);
}
} // namespace

void Joystick::Follow(Vector2 pointer) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    float reach = radius > 0.0f ? radius : r.width * 0.5f;
    if (reach <= 0.0f) return;
    Vector2 v = Vector2::ClampMagnitude((pointer - r.center()) / reach, 1.0f);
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

void Joystick::Publish() { SetAxes(this, horizontalAxis, verticalAxis, m_Value); }

void TouchArea::OnDrag(PointerEventData& data) {
    m_DragFrame = Time::frameCount();
    Publish(data.delta * sensitivity);
}

void TouchArea::ProcessInput(const Input&) {
    if (m_DragFrame != Time::frameCount()) Publish({});
}

void TouchArea::OnEnable() {
    if (InputSystem* system = World::Get<InputSystem>()) system->AddProcessor(*this);
}

void TouchArea::OnDisable() {
    if (InputSystem* system = World::Get<InputSystem>()) system->RemoveProcessor(*this);
    Publish({});
}

void TouchArea::Publish(Vector2 delta) { SetAxes(this, horizontalAxis, verticalAxis, delta); }

} // namespace Engine
