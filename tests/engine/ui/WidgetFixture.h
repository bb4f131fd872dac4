/*
 * Lets widget tests act like a user with a pointer. Each pointer helper changes the input state
 * and then steps one frame, so the systems have handled the change when the helper returns. Tests
 * build their widgets under the canvas, attach recorders where they need them, and compare the
 * shared log with the expected order of events.
 */
#pragma once
// A headless scene with input, an event system and an 800 x 600 canvas, and
// helpers that inject pointer input between frames.
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Testing {

// Writes every pointer event it hears as "<event> <object>".
struct EventRecorder : Component,
                       IPointerDownHandler,
                       IPointerUpHandler,
                       IPointerClickHandler,
                       IBeginDragHandler,
                       IDragHandler,
                       IEndDragHandler,
                       IDropHandler,
                       ISelectHandler,
                       IDeselectHandler {
    std::vector<std::string>* log = nullptr;
    std::string underAtEnd; // what the pointer was over when the drag ended

    explicit EventRecorder(std::vector<std::string>* out = nullptr) : log(out) {}
    // A recorder without a log stays silent, though it still fills in underAtEnd.
    void Note(const char* what) {
        if (log) log->push_back(std::string(what) + " " + gameObject().name());
    }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData& d) override {
        Note("end");
        // The name is copied at this moment, and it is empty when the drag ends over nothing.
        underAtEnd = d.pointerCurrentRaycast ? d.pointerCurrentRaycast->name() : "";
    }
    void OnDrop(PointerEventData&) override { Note("drop"); }
    void OnSelect(BaseEventData&) override { Note("select"); }
    void OnDeselect(BaseEventData&) override { Note("deselect"); }
};

class WidgetTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the loop must stay first: inputs
    // takes its world from it. In the same way canvasObject must come before canvas.
    HeadlessLoop loop;
    InputSystem& inputs = loop.world().AddSystem<InputSystem>();
    Input& input = inputs.input();
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::Create("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    std::vector<std::string> log;

    void SetUp() override {
        canvas->size = {800, 600};
        // One frame runs with the canvas size set, before a test adds anything.
        Frame();
    }

    // A widget at (x, y) of size (w, h), in its parent's space, with an image.
    GameObject* Widget(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        // Without a parent the widget goes directly under the canvas.
        GameObject* o = GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // With both anchors and the pivot at the bottom-left corner, x and y are the offset from
        // the parent's corner and sizeDelta is the real size. A child at (0, 0) of a widget at
        // (100, 100) therefore starts at (100, 100).
        rt->layout = {
            .anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {x, y}, .sizeDelta = {w, h}};
        o->AddComponent<Image>();
        return o;
    }
    EventRecorder* Record(GameObject* o) { return o->AddComponent<EventRecorder>(&log); }

    void Frame() { loop.Step(1, 1.0 / 60.0); }
    // Button state is left alone, so after Press this drags and otherwise it only hovers.
    void MoveTo(Vector2 p) {
        input.SetPointerPosition(p);
        Frame();
    }
    void Press(Vector2 p) {
        input.SetPointerPosition(p);
        // The position is set before the button, so the press happens at p and not at the last
        // place.
        input.PressPointer(0);
        Frame();
    }
    void Release(Vector2 p) {
        input.SetPointerPosition(p);
        input.ReleasePointer(0);
        Frame();
    }
    // Press and release fall in separate frames.
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
};

} // namespace Engine::Testing
