#pragma once
// Pointer and selection events of the widget toolkit. A component receives
// an event by implementing the matching interface; the event system delivers
// it to the nearest object, from the one under the pointer up through its
// parents, that has an enabled component implementing it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "base/math/Vector2.h"

namespace Engine {

struct PointerEventData {
    int pointerId = -1; // -1 the mouse, else the finger id
    int button = 0;     // 0 left, 1 right, 2 middle
    Vector2 position;   // screen pixels, origin bottom-left
    Vector2 delta;      // since the previous frame
    Vector2 pressPosition;
    Vector2 scrollDelta;                   // wheel movement this frame
    Ref<GameObject> pointerCurrentRaycast; // topmost hit-testable object under the pointer now
    Ref<GameObject> pointerEnter;          // object the pointer is over (its enter handler)
    Ref<GameObject> pointerPress;          // object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;       // what was hit at the press
    Ref<GameObject> pointerDrag;           // object that takes the drag; drags stay with it to the end
    bool dragging = false;
    bool eligibleForClick = false; // false once a drag has begun
    bool useDragThreshold = true;  // an initialise-drag handler may turn it off (joysticks)
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData&) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};

struct BaseEventData {
    Ref<GameObject> selectedObject;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData&) = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData&) = 0;
};

// Delivery helpers.
struct ExecuteEvents {
    // Calls `call` on every enabled component of `object` implementing H;
    // true if there was one.
    // With includeDisabled, disabled components hear it too (a release
    // owed to a widget switched off while pressed).
    template <class H, class F> static bool Execute(GameObject* object, F&& call, bool includeDisabled = false) {
        if (!object) return false;
        bool any = false;
        for (H* handler : object->GetComponents<H>()) {
            auto* component = dynamic_cast<Component*>(handler);
            if (!includeDisabled && component && !component->isActiveAndEnabled()) continue;
            call(*handler);
            any = true;
        }
        return any;
    }
    // The nearest object from `object` up its parents with an enabled H.
    template <class H> static GameObject* GetEventHandler(GameObject* object) {
        for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
            for (H* handler : t->gameObject().GetComponents<H>()) {
                auto* component = dynamic_cast<Component*>(handler);
                if (component && component->isActiveAndEnabled()) return &t->gameObject();
            }
        }
        return nullptr;
    }
    // Executes on GetEventHandler<H>(object); returns the object that took it.
    template <class H, class F> static GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
        GameObject* target = GetEventHandler<H>(object);
        Execute<H>(target, std::forward<F>(call));
        return target;
    }
};

} // namespace Engine
