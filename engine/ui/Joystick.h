#pragma once
// On-screen stick. While held, the offset of the pointer from the centre of
// its rectangle, divided by `radius` (pixels; 0 = half the width) and kept
// inside the unit circle, feeds the input axes (default "Horizontal" and
// "Vertical", each -1..1; the input module smooths them). Releasing,
// disabling or destroying it returns them to rest.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Engine {

class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IInitializePotentialDragHandler,
                       public IDragHandler {
public:
    std::string horizontalAxis = "Horizontal", verticalAxis = "Vertical";
    float radius = 0.0f;
    float deadZone = 0.0f;   // fraction of the radius that reads as 0
    Ref<RectTransform> knob; // moved with the finger, if set

    Vector2 value() const { return m_Value; }

    void OnPointerDown(PointerEventData& data) override { Follow(data.position); }
    void OnDrag(PointerEventData& data) override { Follow(data.position); }
    void OnPointerUp(PointerEventData&) override { Release(); }
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnDisable() override { Release(); }

private:
    void Follow(Vector2 pointer);
    void Release();
    void Publish();
    Vector2 m_Value;
};

} // namespace Engine
