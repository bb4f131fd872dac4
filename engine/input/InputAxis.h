#pragma once
// A named axis. Keys give -1/0/+1; analogue values come from the device or
// from on-screen controls. `sensitivity` and `gravity` (units per second)
// smooth GetAxis towards the target and back to rest; 0 means no smoothing.
#include "engine/input/KeyCode.h"

#include <string>

namespace Engine {

struct InputAxis {
    std::string name;
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    float sensitivity = 0.0f; // 0: GetAxis equals GetAxisRaw
    float gravity = 0.0f;
    bool snap = false;       // jump to 0 when the target reverses
    bool clampToUnit = true; // false for per-frame deltas (pointer, touch area)
};

} // namespace Engine
