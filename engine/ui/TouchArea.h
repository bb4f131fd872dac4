#pragma once
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace Engine {

// On-screen look area: the pointer's movement while dragged over it, per
// frame, scaled by `sensitivity`, feeds "Touch X" and "Touch Y"; frames
// without movement read 0.
class TouchArea final : public Component,
                        public IPointerUpHandler,
                        public IDragHandler,
                        public IPointerDownHandler,
                        public InputProcessor {
public:
    std::string horizontalAxis = "Touch X", verticalAxis = "Touch Y";
    float sensitivity = 1.0f;

    void OnPointerDown(PointerEventData&) override {}
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData&) override { Publish({}); }
    // At the start of each frame: a frame without drag movement reads 0.
    void ProcessInput(const Input&) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Publish(Vector2 delta);
    long long m_DragFrame = -1;
};

} // namespace Engine
