/*
 * Drains SDL's event queue once a frame and passes what it understands to the engine's input. Poll
 * runs the loop, and Handle sorts events by type to the key, mouse button and finger helpers.
 * Mouse motion moves the pointer or, while the mouse is captured, adds up as look motion that Poll
 * hands over once the queue is empty. The window holds the captured state, so the handlers ask it
 * each time.
 */
#include "render/DeviceInput.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "render/Window.h"

using Engine::KeyCode;

namespace Render {
namespace {
// Identifies the device mouse among the axis producers.
constexpr std::uintptr_t kMouseOwner = 0x4D4F5553;
} // namespace

DeviceInput::DeviceInput(Engine::Input& input, Window& window) : input_(&input), window_(&window) {
    // This class asks only once, at construction, so a touch screen attached later is not reported
    // from here.
    input.SetTouchSupported(HasTouchScreen());
}

bool DeviceInput::HasTouchScreen() {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

// Letters, digits and function keys are mapped by offset, which needs each of these runs to be
// consecutive in KeyCode as it is in SDL: SDLK_c is two past SDLK_a and becomes A + 2. A key that
// is not listed gives nullopt, and HandleKey then presses nothing.
std::optional<KeyCode> DeviceInput::MapKey(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return std::nullopt;
    }
}

bool DeviceInput::Poll() {
    // Cleared before the queue is read, so several motion events in one frame add up: 4 and 6
    // pixels right at sensitivity 0.15 give 1.5. Motion passed to Handle outside Poll is lost
    // here.
    lookX_ = lookY_ = 0.0f;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // Held until changed, so it is set every frame: no motion reads as zero.
    input_->SetAxisInput("Touch X", lookX_ * lookSensitivity, kMouseOwner);
    input_->SetAxisInput("Touch Y", lookY_ * lookSensitivity, kMouseOwner);
    // quit_ is never cleared again, so once a quit event has come every later call returns false
    // too.
    return !quit_;
}

bool DeviceInput::mouseCaptured() const { return window_->relativeMouse(); }

// Window units and drawable pixels differ on high-density screens. With an 800x600 window drawn at
// 1600x1200, the point (100, 50) doubles to (200, 100) and flips to (200, 1100). A window size of
// zero falls back to scale 1 instead of dividing by it.
Engine::Vector2 DeviceInput::ToPixels(float wx, float wy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->handle(), &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(window_->drawableWidth()) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(window_->drawableHeight()) / static_cast<float>(wh) : 1.0f;
    return {wx * sx, static_cast<float>(window_->drawableHeight()) - wy * sy};
}

void DeviceInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN: HandleKey(e, true); break;
    case SDL_KEYUP: HandleKey(e, false); break;
    case SDL_TEXTINPUT: input_->TypeText(e.text.text); break;
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id; taking both would count each
        // touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // touches arrive as finger events
        if (mouseCaptured()) {
            lookX_ += static_cast<float>(e.motion.xrel);
            lookY_ -= static_cast<float>(e.motion.yrel); // screen y grows down, look up is positive
        } else {
            input_->SetPointerPosition(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONDOWN: HandleMouseButton(e, true); break;
    case SDL_MOUSEBUTTONUP: HandleMouseButton(e, false); break;
    case SDL_MOUSEWHEEL: input_->Scroll({e.wheel.preciseX, e.wheel.preciseY}); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e); break;
    // Going to the background may be the last thing the game hears (a phone
    // kills suspended apps), so unsaved preferences are written now.
    case SDL_APP_WILLENTERBACKGROUND: Engine::Application::Suspend(); break;
    case SDL_WINDOWEVENT:
        // Without this the mouse would stay captured while another window has the focus.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) window_->SetRelativeMouse(false);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Engine::Application::Suspend();
        break;
    default: break;
    }
}

// Backspace and Return produce no SDL text event, so their characters are typed here, ahead of the
// key mapping. The key press itself is still sent, also for the Escape that frees the mouse.
void DeviceInput::HandleKey(const SDL_Event& e, bool down) {
    if (e.key.repeat) {
        // Held keys repeat only as editing keys for text fields.
        if (down && e.key.keysym.sym == SDLK_BACKSPACE) input_->TypeText("\b");
        // Leaving here means PressKey is called once for a held key, not once per repeat.
        return;
    }
    if (down && e.key.keysym.sym == SDLK_ESCAPE && mouseCaptured()) window_->SetRelativeMouse(false);
    if (down && e.key.keysym.sym == SDLK_BACKSPACE) input_->TypeText("\b");
    if (down && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) input_->TypeText("\n");
    const std::optional<KeyCode> key = MapKey(e.key.keysym.sym);
    if (!key) return;
    if (down)
        input_->PressKey(*key);
    else
        input_->ReleaseKey(*key);
}

void DeviceInput::HandleMouseButton(const SDL_Event& e, bool down) {
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    // The engine counts left, right, middle as 0, 1, 2, while SDL orders them left, middle, right;
    // other buttons are ignored.
    const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                       : e.button.button == SDL_BUTTON_RIGHT  ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                              : -1;
    if (button < 0) return;
    // The position goes in before the press, so the press lands where the click was. It also has
    // to come before the capture below, after which positions are no longer updated.
    if (!mouseCaptured())
        input_->SetPointerPosition(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    // The click that captures the mouse is still passed on as a press of button 0.
    if (down && button == 0 && captureOnClick && !mouseCaptured()) window_->SetRelativeMouse(true);
    if (down)
        input_->PressPointer(button);
    else
        input_->ReleasePointer(button);
}

void DeviceInput::HandleFinger(const SDL_Event& e) {
    // Finger positions are 0..1 of the window, y down.
    const float x = e.tfinger.x * static_cast<float>(window_->drawableWidth());
    // Flipped to a bottom-left origin: 0.25 from the top of a 1200 pixel high drawable becomes
    // 900.
    const float y = (1.0f - e.tfinger.y) * static_cast<float>(window_->drawableHeight());
    // SDL's finger id has 64 bits; keeping the low 31 gives a non-negative int that is the same
    // for a finger's down, motion and up events.
    const int id = static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF);
    if (e.type == SDL_FINGERDOWN)
        input_->BeginTouch(id, {x, y});
    else if (e.type == SDL_FINGERMOTION)
        input_->MoveTouch(id, {x, y});
    else
        input_->EndTouch(id);
}

} // namespace Render
