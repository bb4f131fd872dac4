#pragma once
// One thing for the renderer to draw for the widget tree.
#include "base/math/Color.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct UIDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;                // screen pixels
    Color color;              // with the canvas groups' alpha applied
    std::optional<Rect> clip; // scissor of a masking parent, if any
    // Image
    std::string sprite; // empty: a plain coloured rectangle
    FilledQuad fill;
    bool filled = false;
    // Text
    std::vector<TextRun> runs;
    float fontSize = 14.0f; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
};

} // namespace Engine
