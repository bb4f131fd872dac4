#pragma once
// Turns SDL's keyboard, mouse and touch events into the engine's Input:
// keys by the engine's key codes (W/A/S/D and the arrows drive "Horizontal"
// and "Vertical"; Space jump, Left Shift run, C crouch, E interact, Tab or I
// inventory, B build; the mouse buttons are Mouse0/1/2), typed text, the
// pointer for the widgets (origin bottom-left, in drawable pixels), touches,
// and mouse look: while the mouse is captured its motion feeds "Touch X" and
// "Touch Y", the same axes the on-screen touch area feeds.
#include <cstdint>
#include <optional>

#include "engine/input/KeyCode.h"
#include "base/math/Vector2.h"

union SDL_Event;

namespace Engine {
class Input;
}

namespace Render {

class Window;

class DeviceInput {
public:
    float lookSensitivity = 0.15f; // axis units per pixel of mouse motion
    bool captureOnClick = true;    // a click in the window captures the mouse for looking

    // `input` and `window` must outlive this object. Tells `input` whether
    // the device has a touch screen.
    DeviceInput(Engine::Input& input, Window& window);

    // Between frames: applies every pending SDL event. False once the
    // window was asked to close.
    bool Poll();
    void Handle(const SDL_Event& event);

    bool quitRequested() const { return quit_; }
    // Escape frees the mouse; a click in the window captures it again.
    bool mouseCaptured() const;

    static std::optional<Engine::KeyCode> MapKey(int sdlKeycode);
    // A touch screen is attached (touch pads do not count).
    static bool HasTouchScreen();

private:
    Engine::Vector2 ToPixels(float windowX, float windowY) const;
    void HandleKey(const SDL_Event& event, bool down);
    void HandleMouseButton(const SDL_Event& event, bool down);
    void HandleFinger(const SDL_Event& event);

    Engine::Input* input_;
    Window* window_;
    bool quit_ = false;
    float lookX_ = 0.0f, lookY_ = 0.0f; // motion gathered since the last frame
};

} // namespace Render
