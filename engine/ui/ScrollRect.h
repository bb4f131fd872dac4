#pragma once
// A view onto a larger content rectangle, moved by dragging with inertia.
// Normalised position: x 0 = content's left edge at the view's left, 1 =
// right edges aligned; y 1 = top edges aligned, 0 = bottom edges aligned.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // null: this object's rectangle
    bool horizontal = true, vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept per second
    float scrollSensitivity = 1.0f;
    UIEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    Vector2 velocity() const { return m_Velocity; }
    void StopMovement() { m_Velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData&) override { m_Velocity = {}; }
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData&) override { m_Dragging = false; }
    void OnScroll(PointerEventData& data) override;
    void LateUpdate() override;

private:
    Rect ViewRect() const;
    // Moves the content by `delta` pixels, kept inside the scrollable range.
    void MoveContent(Vector2 delta);
    Vector2 m_Velocity;
    Vector2 m_DragStartPointer, m_DragStartContent, m_LastContent;
    bool m_Dragging = false;
};

} // namespace Engine
