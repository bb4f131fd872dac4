#pragma once
// Per-frame input state. Each frame starts with BeginFrame(); then the device
// (or a test) injects what happened; gameplay reads it for the rest of the
// frame. "Down" and "up" hold for the frame in which they were injected.
//
// Built-in axes: "Horizontal" (A/D, left/right), "Vertical" (S/W, down/up),
// both smoothed; "Mouse X"/"Mouse Y" (pointer movement this frame x 0.1);
// "Touch X"/"Touch Y" (fed by on-screen controls, raw per-frame deltas).
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <bitset>
#include <functional>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class Input {
public:
    Input();

    // --- frame and injection ---
    // Between EndFrame() and the next BeginFrame() injected events are held
    // and applied when that frame begins, so a device (or a test) may inject
    // between frames; otherwise they apply at once.
    void BeginFrame(float deltaTime); // seconds since the previous frame
    void EndFrame() { m_Holding = true; }
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void TypeText(std::string_view text); // UTF-8; '\b' is a backspace, '\n' a return
    void SetPointerPosition(Vector2 position);
    void PressPointer(int button = 0); // 0 left, 1 right, 2 middle
    void ReleasePointer(int button = 0);
    void Scroll(Vector2 delta);
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId, bool canceled = false);
    // Analogue contribution of one producer (a device, an on-screen joystick)
    // to an axis; it holds until changed. `owner` tells producers apart.
    void SetAxisInput(const std::string& axis, float value, std::uintptr_t owner = 0);
    void ClearAxisInput(const std::string& axis, std::uintptr_t owner = 0);
    void DefineAxis(InputAxis axis); // adds or replaces by name
    // A text field that edits takes the keyboard: key axes read no keys and
    // keyboardCaptured() tells key bindings to keep off, until it lets go.
    void CaptureKeyboard(const void* owner) { m_KeyboardOwner = owner; }
    void ReleaseKeyboard(const void* owner) {
        if (m_KeyboardOwner == owner) m_KeyboardOwner = nullptr;
    }
    bool keyboardCaptured() const { return m_KeyboardOwner != nullptr; }

    // --- queries ---
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const { return m_Held.any(); }
    bool anyKeyDown() const { return m_Down.any(); }
    const std::string& inputString() const { return m_Typed; }
    float GetAxis(const std::string& axis) const; // smoothed; 0 for unknown axes
    float GetAxisRaw(const std::string& axis) const;
    bool HasAxis(const std::string& axis) const { return m_Axes.count(axis) != 0; }
    Vector2 mousePosition() const { return m_Pointer; }
    Vector2 mouseDelta() const { return m_PointerDelta; }
    Vector2 mouseScrollDelta() const { return m_Scroll; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    int touchCount() const { return static_cast<int>(m_Touches.size()); }
    const Touch& GetTouch(int index) const; // index in 0..touchCount-1
    const std::vector<Touch>& touches() const { return m_Touches; }
    // The device has a touch screen; the window's device input says so, a
    // headless run has none.
    bool touchSupported() const { return m_TouchSupported; }
    void SetTouchSupported(bool supported) { m_TouchSupported = supported; }

private:
    struct AxisState {
        InputAxis def;
        std::map<std::uintptr_t, float> inputs;
        float smoothed = 0.0f; // value of the previous frame
    };
    static int Index(KeyCode key);
    float Target(const AxisState& axis) const;
    float Step(const AxisState& axis, float target, float deltaTime) const;
    Touch* FindTouch(int fingerId);
    // True when the event was held for the next frame.
    template <class F> bool Hold(F&& apply) {
        if (!m_Holding) return false;
        m_HeldEvents.emplace_back(std::forward<F>(apply));
        return true;
    }

    std::bitset<kKeyCodeCount> m_Held, m_Down, m_Up;
    std::string m_Typed;
    Vector2 m_Pointer, m_PointerDelta, m_Scroll;
    bool m_PointerKnown = false;
    std::vector<Touch> m_Touches;
    bool m_TouchSupported = false;
    bool m_Holding = false;
    std::vector<std::function<void(Input&)>> m_HeldEvents;
    std::map<std::string, AxisState> m_Axes;
    float m_DeltaTime = 0.0f;
    std::set<std::string> m_WarnedAxes;
    const void* m_KeyboardOwner = nullptr;
};

} // namespace Engine
