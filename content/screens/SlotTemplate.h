#pragma once
// The slot every grid of the inventory screen copies: a hit-testable
// background, the item icon, the "x{n}" stack text in the lower right and a
// wear bar along the bottom that runs from red (worn out) to green (new).
// Only the background takes the pointer, so drags and drops always reach the slot.
#include "engine/core/GameObject.h"
#include "base/math/Vector2.h"

namespace Emberwild::Content {

class SlotTemplate {
public:
    // A template object (outside the scene) of `size` pixels.
    static Engine::GameObject* Create(Engine::Vector2 size);
};

} // namespace Emberwild::Content
