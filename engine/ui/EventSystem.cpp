/*
 * Turns mouse and touch input into widget events. On each ProcessInput the mouse and then the
 * touches go through ProcessPointer, which updates that pointer's record, drops targets that have
 * gone, finds the object under it, and then runs enter and exit, press, drag and release in that
 * order. The record in m_Pointers carries the press and drag targets between frames. Selection is
 * shared by all pointers. Hit-testing walks the canvases front to back.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}
} // namespace

EventSystem* EventSystem::current() {
    World* world = World::Current();
    // Searched from the back, so the system enabled last in this world wins.
    for (auto it = Enabled().rbegin(); it != Enabled().rend(); ++it)
        if (&(*it)->gameObject().world() == world) return *it;
    return nullptr;
}

void EventSystem::OnEnable() {
    // Registered even without an input system, so current() still finds it.
    Enabled().push_back(this);
    if (InputSystem* input = World::Get<InputSystem>())
        input->AddProcessor(*this);
    else
        Log::Warning("EventSystem on '" + gameObject().name() +
                     "': the world has no input module; widgets get no pointer events");
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
    if (InputSystem* input = World::Get<InputSystem>()) input->RemoveProcessor(*this);
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 position) const {
    std::vector<GameObject*> hits;
    std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
    // Both loops run the draw order backwards, so the first hit is the topmost. An object with
    // several graphics is listed once, at its frontmost one.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            RectTransform* rt = graphic->rectTransform();
            if (!graphic->raycastTarget || !rt || !rt->Contains(position)) continue;
            std::optional<Rect> clip = RectMask::ClipFor(graphic->gameObject());
            if (clip && !clip->Contains(position)) continue;
            if (!CanvasGroup::Evaluate(graphic->gameObject()).blocksRaycasts) continue;
            GameObject* object = &graphic->gameObject();
            if (std::find(hits.begin(), hits.end(), object) == hits.end()) hits.push_back(object);
        }
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 position) const {
    std::vector<GameObject*> hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Uses the hit stored by the last ProcessPointer, with no new raycast; an unknown pointer
    // gives false.
    const PointerEventData* data = pointer(pointerId);
    return data && data->pointerCurrentRaycast;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = m_Pointers.find(pointerId);
    return it == m_Pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A selection change made by a handler while these events are going out is deferred; if there
    // are several, the last wins. The optional keeps a request for null distinct from no request.
    if (m_Selecting) {
        m_PendingSelection = Ref<GameObject>(object);
        return;
    }
    if (m_Selected == object) return;
    m_Selecting = true;
    BaseEventData event{Ref<GameObject>(object)};
    GameObject* previous = m_Selected.Get();
    ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(event); });
    // Switched between the two calls: OnDeselect handlers still see the old selection, OnSelect
    // handlers the new one.
    m_Selected = object;
    ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(event); });
    m_Selecting = false;
    if (m_PendingSelection) {
        Ref<GameObject> next = *m_PendingSelection;
        m_PendingSelection.reset();
        SetSelectedGameObject(next.Get());
    }
}

void EventSystem::ProcessInput(const Input& input) {
    if (!isActiveAndEnabled()) return;
    m_TouchCount = input.touchCount();
    ProcessPointer({-1, input.mousePosition(), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0),
                    input.GetMouseButton(0), input.mouseScrollDelta() != Vector2{}});
    if (input.mouseScrollDelta() != Vector2{}) {
        PointerEventData& mouse = m_Pointers[-1];
        mouse.scrollDelta = input.mouseScrollDelta();
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(mouse.pointerCurrentRaycast.Get(),
                                                        [&](IScrollHandler& h) { h.OnScroll(mouse); });
        mouse.scrollDelta = {};
    }
    for (const Touch& t : input.touches()) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer({t.fingerId, t.position, t.phase == TouchPhase::Began, ended, !ended});
        if (ended) {
            // Sends the exit event owed for whatever the finger was over, then forgets the finger,
            // so a reused id starts as a new pointer with zero delta.
            UpdateEnter(m_Pointers[t.fingerId], nullptr);
            m_Pointers.erase(t.fingerId);
            m_LookedAt.erase(t.fingerId);
        }
    }
}

void EventSystem::ProcessPointer(const PointerSample& sample) {
    auto [it, isNew] = m_Pointers.try_emplace(sample.id);
    PointerEventData& data = it->second;
    data.pointerId = sample.id;
    // Must be computed before position is overwritten and before HitUnder, which uses it to tell
    // whether the pointer rests.
    data.delta = isNew ? Vector2{} : sample.position - data.position;
    data.position = sample.position;
    // Runs before press and release, so a release in this frame cannot click a press target that
    // was just hidden or disabled.
    CancelIfPressTargetGone(data);
    GameObject* hit = HitUnder(sample, isNew, data);
    data.pointerCurrentRaycast = hit;
    UpdateEnter(data, hit);
    if (sample.pressed) Press(data, hit);
    if (sample.held && !sample.pressed) Move(data);
    if (sample.released) Release(data, hit);
}

GameObject* EventSystem::HitUnder(const PointerSample& sample, bool isNew, const PointerEventData& data) {
    const float now = Time::unscaledTime();
    auto [looked, first] = m_LookedAt.try_emplace(sample.id, now);
    // Reuses the last hit while the pointer is idle and its last raycast is recent. Widgets can
    // change under a still pointer, so the raycast is repeated once restingRaycastSeconds have
    // passed; a press, release or scroll gets a fresh one at once.
    const bool resting = !isNew && !first && !sample.pressed && !sample.released && !sample.scrolled &&
                         !data.IsPointerMoving() && now - looked->second < restingRaycastSeconds;
    if (resting) return data.pointerCurrentRaycast.Get();
    looked->second = now;
    return Raycast(sample.position);
}

void EventSystem::UpdateEnter(PointerEventData& data, GameObject* hit) {
    if (data.pointerEnter == hit) return;
    GameObject* previous = data.pointerEnter.Get();
    data.pointerEnter = hit;
    ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(previous,
                                                         [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    ExecuteEvents::ExecuteHierarchy<IPointerEnterHandler>(hit,
                                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(PointerEventData& data, GameObject* hit) {
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.delta = {};
    data.pressPosition = data.position;
    data.rawPointerPress = hit;
    data.clickCount = 1;
    // Pressing where neither the hit nor an ancestor is selectable yields null and so clears the
    // selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    if (m_Selected != selectable) SetSelectedGameObject(selectable);
    GameObject* down = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the nearest click handler takes the press, so Release can match it.
    data.pointerPress = down ? down : ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Gives the drag target its chance to turn off useDragThreshold, which was reset above, before
    // Move reads it.
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        float distance = (data.position - data.pressPosition).Magnitude();
        // Distance is measured from the press, not per frame: from (100, 100) to (103, 104) is 5
        // pixels, which under a threshold of 10 is not yet a drag.
        if (data.useDragThreshold && distance < pixelDragThreshold) return;
        data.dragging = true;
        data.eligibleForClick = false; // a drag is never also a click
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // When another object takes the drag, the pressed one is released now and forgotten, so
        // Release does not send it a second up event.
        if (data.pointerPress && data.pointerPress != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
        }
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, GameObject* hit) {
    GameObject* press = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the press and the release to lead to the same object. A child with its own
    // down handler takes the press, so a click handler on its parent gets no click.
    if (press && press == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        // The drop goes out before the end of the drag, while pointerDrag still names the dragged
        // object.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

void EventSystem::CancelIfPressTargetGone(PointerEventData& data) {
    // A press target counts as gone when it is inactive or has no enabled down or click handler
    // left; a drag target when it is inactive or has no enabled drag handler.
    auto gone = [](GameObject* object, bool pressTarget) {
        if (!object->activeInHierarchy()) return true;
        if (pressTarget)
            return ExecuteEvents::GetEventHandler<IPointerDownHandler>(object) != object &&
                   ExecuteEvents::GetEventHandler<IPointerClickHandler>(object) != object;
        return ExecuteEvents::GetEventHandler<IDragHandler>(object) != object;
    };
    if (GameObject* press = data.pointerPress.Get(); press && gone(press, true)) {
        data.eligibleForClick = false;
        // The final true lets disabled components hear the release too, so a widget switched off
        // while pressed still gets its up event.
        ExecuteEvents::Execute<IPointerUpHandler>(
            press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); }, true);
        data.pointerPress = nullptr;
    }
    if (GameObject* drag = data.pointerDrag.Get(); drag && gone(drag, false)) {
        if (data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(
                drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); }, true);
        data.pointerDrag = nullptr;
        data.dragging = false;
    }
}

} // namespace Engine
