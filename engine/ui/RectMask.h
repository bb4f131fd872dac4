#pragma once
// Clips the widgets below it to its rectangle, for drawing and for the
// pointer (scroll views hide, and must not click, rows outside their view).
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <optional>

namespace Engine {

class RectMask final : public Component {
public:
    // Intersection of the enabled masks above `object`; none when unmasked.
    static std::optional<Rect> ClipFor(const GameObject& object);
};

} // namespace Engine
