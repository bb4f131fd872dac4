#pragma once
// A value between minValue and maxValue set by pressing or dragging along it
// (left to right, or bottom to top when vertical). fillRect and handleRect,
// when set, are moved to show the value.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue = 0.0f, maxValue = 1.0f;
    bool wholeNumbers = false;
    bool vertical = false;
    Ref<RectTransform> fillRect, handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return m_Value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

private:
    void Set(float v, bool notify);
    void FromPointer(Vector2 position);
    void UpdateVisuals();
    float m_Value = 0.0f;
};

} // namespace Engine
