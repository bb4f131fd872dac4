#pragma once
// Turns pointer and touch input into widget events, once per frame in the
// input stage (before Start and Update), and keeps the selected object.
//
// Rules: the object under a pointer is the topmost active graphic with
// raycastTarget whose rectangle (and masks) contain it and whose canvas
// groups block raycasts; events then go up to the nearest handler, so icons
// and labels without raycastTarget never hide the slot below. A press goes
// to the down handler; the release goes to the same object, and a click
// follows only if the click handler under the pointer is that object and no
// drag began. A drag begins after the pointer moved pixelDragThreshold and
// stays with the object it began on. If the pressed object is disabled,
// deactivated or destroyed while held, its release (and end of drag) is
// delivered at once, so held controls never stay latched. A pointer at rest
// (not moved, pressed, released or scrolled) is hit-tested again only every
// restingRaycastSeconds: a widget that slides under a still mouse takes the
// hover that much later, and a still HUD costs the frame nothing.
#include "engine/core/Component.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/OnScreenKeyboard.h"

#include <map>
#include <optional>
#include <vector>

namespace Engine {

class EventSystem final : public Component, public InputProcessor {
public:
    float pixelDragThreshold = 10.0f;
    float restingRaycastSeconds = 0.1f; // unscaled seconds between two looks under a pointer at rest

    // The enabled event system of the current world (the most recently enabled).
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return m_Selected.Get(); }
    // Deselects the previous object, then selects `object` (null clears).
    // Called from inside a select or deselect handler it takes effect right
    // after that handler's change completes.
    void SetSelectedGameObject(GameObject* object);

    // Hit-testable objects under `position`, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 position) const;
    GameObject* Raycast(Vector2 position) const;
    bool IsPointerOverGameObject(int pointerId = -1) const;
    int touchCount() const { return m_TouchCount; }
    OnScreenKeyboard& keyboard() { return m_Keyboard; }
    // The state of a pointer being tracked, or null.
    const PointerEventData* pointer(int pointerId) const;

    void ProcessInput(const Input& input) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerSample {
        int id;
        Vector2 position;
        bool pressed, released, held;
        bool scrolled = false;
    };
    GameObject* HitUnder(const PointerSample& sample, bool isNew, const PointerEventData& data);
    void ProcessPointer(const PointerSample& sample);
    void Press(PointerEventData& data, GameObject* hit);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, GameObject* hit);
    void CancelIfPressTargetGone(PointerEventData& data);
    void UpdateEnter(PointerEventData& data, GameObject* hit);

    std::map<int, PointerEventData> m_Pointers;
    std::map<int, float> m_LookedAt; // unscaled time of each pointer's last hit test
    Ref<GameObject> m_Selected;
    bool m_Selecting = false;
    std::optional<Ref<GameObject>> m_PendingSelection;
    int m_TouchCount = 0;
    OnScreenKeyboard m_Keyboard;
};

} // namespace Engine
