/*
 * Turns injected device events into input state that gameplay queries for one frame. BeginFrame
 * closes the previous frame, clears what lasted one frame, then replays events held since
 * EndFrame; later injections change the state directly. Keys and mouse buttons share the same
 * bitsets. Axes are computed on demand: Target combines keys, analogue inputs and pointer movement
 * into a raw value, and Step moves the last committed value towards it.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "base/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kPointerAxisScale = 0.1f;
// Relies on the three mouse buttons having consecutive key codes from Mouse0.
int ButtonKey(int button) { return static_cast<int>(KeyCode::Mouse0) + button; }
} // namespace

Input::Input() {
    DefineAxis({"Horizontal", KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow, 3.0f, 3.0f, true});
    DefineAxis({"Vertical", KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow, 3.0f, 3.0f, true});
    DefineAxis({.name = "Mouse X", .clampToUnit = false});
    DefineAxis({.name = "Mouse Y", .clampToUnit = false});
    DefineAxis({.name = "Mouse ScrollWheel", .clampToUnit = false});
    DefineAxis({.name = "Touch X", .clampToUnit = false});
    DefineAxis({.name = "Touch Y", .clampToUnit = false});
}

// Code 0 and codes outside the bitsets give -1, which callers must test before indexing.
int Input::Index(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeyCodeCount ? i : -1;
}

// The commit must come first: it needs the old frame's pointer delta, scroll and duration, all
// overwritten below, to store the value GetAxis last reported.
void Input::BeginFrame(float deltaTime) {
    // Commit last frame's smoothed values before the new targets arrive.
    for (auto& [name, axis] : m_Axes) axis.smoothed = Step(axis, Target(axis), m_DeltaTime);
    m_DeltaTime = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0f;
    m_Down.reset();
    m_Up.reset();
    m_Typed.clear();
    m_PointerDelta = {};
    m_Scroll = {};
    // Ended touches stay listed for the rest of their frame so gameplay can see the final phase;
    // they go here.
    std::erase_if(m_Touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : m_Touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Holding must end before the replay, or each replayed event would be queued again instead of
    // applied.
    m_Holding = false;
    auto held = std::move(m_HeldEvents);
    m_HeldEvents.clear();
    for (auto& apply : held) apply(*this);
}

void Input::PressKey(KeyCode key) {
    // While holding, the queued lambda calls this same method again at the next BeginFrame, when
    // Hold returns false and the body runs.
    if (Hold([key](Input& i) { i.PressKey(key); })) return;
    int i = Index(key);
    if (i < 0 || m_Held[i]) return; // key repeat is not a new press
    m_Held[i] = true;
    m_Down[i] = true;
}

void Input::ReleaseKey(KeyCode key) {
    if (Hold([key](Input& i) { i.ReleaseKey(key); })) return;
    int i = Index(key);
    // A release without a matching press reports no key up. A press and release within one frame
    // leave both down and up set, with the key no longer held.
    if (i < 0 || !m_Held[i]) return;
    m_Held[i] = false;
    m_Up[i] = true;
}

void Input::TypeText(std::string_view text) {
    // Copies the text, since the caller's view may be gone by the time the event is replayed.
    if (Hold([t = std::string(text)](Input& i) { i.TypeText(t); })) return;
    m_Typed.append(text);
}

void Input::SetPointerPosition(Vector2 position) {
    if (Hold([position](Input& i) { i.SetPointerPosition(position); })) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    // Several moves in one frame add up. The first known position yields no delta, avoiding a jump
    // from the default position.
    if (m_PointerKnown) m_PointerDelta += position - m_Pointer;
    m_Pointer = position;
    m_PointerKnown = true;
}

void Input::PressPointer(int button) {
    if (button >= 0 && button <= 2) PressKey(static_cast<KeyCode>(ButtonKey(button)));
}

void Input::ReleasePointer(int button) {
    if (button >= 0 && button <= 2) ReleaseKey(static_cast<KeyCode>(ButtonKey(button)));
}

void Input::Scroll(Vector2 delta) {
    if (Hold([delta](Input& i) { i.Scroll(delta); })) return;
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) m_Scroll += delta;
}

// Skips finished touches, so a finger id reused within a frame resolves to its new touch, not the
// old one still listed.
Touch* Input::FindTouch(int fingerId) {
    auto it = std::find_if(m_Touches.begin(), m_Touches.end(), [&](const Touch& t) {
        return t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    return it == m_Touches.end() ? nullptr : &*it;
}

void Input::BeginTouch(int fingerId, Vector2 position) {
    if (Hold([=](Input& i) { i.BeginTouch(fingerId, position); })) return;
    if (Touch* existing = FindTouch(fingerId)) { // a lost end event: the old touch is over
        existing->phase = TouchPhase::Canceled;
    }
    m_Touches.push_back({fingerId, position, {}, TouchPhase::Began});
}

void Input::MoveTouch(int fingerId, Vector2 position) {
    if (Hold([=](Input& i) { i.MoveTouch(fingerId, position); })) return;
    Touch* t = FindTouch(fingerId);
    if (!t || !std::isfinite(position.x) || !std::isfinite(position.y)) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that moves in its first frame still reports Began, though its position and delta are
    // updated.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::EndTouch(int fingerId, bool canceled) {
    if (Hold([=](Input& i) { i.EndTouch(fingerId, canceled); })) return;
    if (Touch* t = FindTouch(fingerId)) t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Applied at once, even between frames. An undefined axis is warned about once per name and the
// value dropped; a non-finite value counts as 0.
void Input::SetAxisInput(const std::string& axis, float value, std::uintptr_t owner) {
    auto it = m_Axes.find(axis);
    if (it == m_Axes.end()) {
        if (m_WarnedAxes.insert(axis).second) Log::Warning("Input: axis '" + axis + "' is not defined");
        return;
    }
    it->second.inputs[owner] = std::isfinite(value) ? value : 0.0f;
}

void Input::ClearAxisInput(const std::string& axis, std::uintptr_t owner) {
    auto it = m_Axes.find(axis);
    if (it != m_Axes.end()) it->second.inputs.erase(owner);
}

// The name is copied before the move empties it. Redefining an axis replaces its definition but
// keeps its producers' inputs and smoothed value.
void Input::DefineAxis(InputAxis axis) {
    std::string name = axis.name;
    m_Axes[name].def = std::move(axis);
}

bool Input::GetKey(KeyCode key) const {
    int i = Index(key);
    return i >= 0 && m_Held[i];
}
bool Input::GetKeyDown(KeyCode key) const {
    int i = Index(key);
    return i >= 0 && m_Down[i];
}
bool Input::GetKeyUp(KeyCode key) const {
    int i = Index(key);
    return i >= 0 && m_Up[i];
}
// The range check guards the bitset access, as ButtonKey does not go through Index.
bool Input::GetMouseButton(int b) const { return b >= 0 && b <= 2 && m_Held[ButtonKey(b)]; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b <= 2 && m_Down[ButtonKey(b)]; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b <= 2 && m_Up[ButtonKey(b)]; }

// The reference points into the touch list, so don't keep it past a BeginTouch or BeginFrame.
const Touch& Input::GetTouch(int index) const {
    static const Touch none{};
    if (index < 0 || index >= touchCount()) {
        Log::Warning("Input: touch index " + std::to_string(index) + " out of range");
        return none;
    }
    return m_Touches[index];
}

float Input::Target(const AxisState& axis) const {
    const InputAxis& d = axis.def;
    float keys = 0.0f;
    if (!keyboardCaptured()) {
        if (GetKey(d.positive) || GetKey(d.altPositive)) keys += 1.0f;
        if (GetKey(d.negative) || GetKey(d.altNegative)) keys -= 1.0f;
    }
    float value = keys;
    // Keys win over analogue inputs; with none pressed, or opposite ones cancelling out, the input
    // of largest magnitude is used. From 0.4 and -0.7 the result is -0.7.
    if (value == 0.0f) {
        for (const auto& [owner, v] : axis.inputs)
            if (std::fabs(v) > std::fabs(value)) value = v;
    }
    if (d.name == "Mouse X")
        value += m_PointerDelta.x * kPointerAxisScale;
    else if (d.name == "Mouse Y")
        value += m_PointerDelta.y * kPointerAxisScale;
    else if (d.name == "Mouse ScrollWheel")
        value += m_Scroll.y;
    return d.clampToUnit ? std::clamp(value, -1.0f, 1.0f) : value;
}

float Input::Step(const AxisState& axis, float target, float deltaTime) const {
    const InputAxis& d = axis.def;
    if (d.sensitivity <= 0.0f) return target;
    float current = axis.smoothed;
    // With snap, reversing restarts from zero: at -0.6 with target 1, sensitivity 3 and a 0.1 s
    // frame, the result is 0.3 rather than -0.3.
    if (d.snap && target != 0.0f && current != 0.0f && (target > 0.0f) != (current > 0.0f)) current = 0.0f;
    // Gravity sets the speed of the return to zero; without it the axis drops there at once.
    if (target == 0.0f) return d.gravity > 0.0f ? Mathf::MoveTowards(current, 0.0f, d.gravity * deltaTime) : 0.0f;
    return Mathf::MoveTowards(current, target, d.sensitivity * deltaTime);
}

// Doesn't store the stepped value, so repeated reads in a frame don't advance the smoothing;
// BeginFrame commits it.
float Input::GetAxis(const std::string& name) const {
    auto it = m_Axes.find(name);
    return it == m_Axes.end() ? 0.0f : Step(it->second, Target(it->second), m_DeltaTime);
}

float Input::GetAxisRaw(const std::string& name) const {
    auto it = m_Axes.find(name);
    return it == m_Axes.end() ? 0.0f : Target(it->second);
}

} // namespace Engine
