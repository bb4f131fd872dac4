/*
 * Runs the red flash as a routine that adds twice the frame time to the blend each frame.
 */
#include "game/multiplayer/gui/FieldError.h"

#include "base/math/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"

using namespace Engine;

namespace Emberwild {

Routine FieldError(Ref<InputField> field, bool& animated) {
    if (!field) {
        animated = false;
        co_return;
    }
    const Color normal = field->colors.normal;
    constexpr Color kRed{1, 0, 0, 1};
    float p = 0.0f;
    while (p < 1.0f) {
        p = Mathf::Clamp01(p + 2.0f * Time::deltaTime());
        // The field can be destroyed during a wait; leaving the loop still clears the flag below.
        if (!field) break;
        field->colors.normal = Color::Lerp(kRed, normal, p);
        co_await NextFrame{};
    }
    animated = false;
}

} // namespace Emberwild
