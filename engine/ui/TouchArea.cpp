/*
 * Feeds scaled drag movement to two input axes, registering as an input processor while enabled so
 * that it can zero them in frames without a drag.
 */
#include "engine/ui/TouchArea.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {

void TouchArea::OnDrag(PointerEventData& data) {
    m_DragFrame = Time::frameCount();
    Publish(data.delta * sensitivity);
}

void TouchArea::ProcessInput(const Input&) {
    // The frame stamp keeps a drag already published this frame from being overwritten with zero.
    if (m_DragFrame != Time::frameCount()) Publish({});
}

void TouchArea::OnEnable() {
    if (InputSystem* system = World::Get<InputSystem>()) system->AddProcessor(*this);
}

void TouchArea::OnDisable() {
    if (InputSystem* system = World::Get<InputSystem>()) system->RemoveProcessor(*this);
    Publish({});
}

void TouchArea::Publish(Vector2 delta) { InputSystem::FeedAxes(this, horizontalAxis, verticalAxis, delta); }

} // namespace Engine
