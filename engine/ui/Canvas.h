#pragma once
// The root of a widget tree, covering the screen. Canvases with a higher
// sortingOrder are drawn over, and hit-tested before, lower ones.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIDrawItem.h"

#include <vector>

namespace Engine {

class Graphic;

class Canvas final : public Component {
public:
    Vector2 size{1280.0f, 720.0f}; // screen pixels; the renderer sets it to the window size
    int sortingOrder = 0;

    Rect screenRect() const { return {0.0f, 0.0f, size.x, size.y}; }
    // Active, enabled graphics of this canvas in drawing order (back to front).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // What the renderer draws, back to front.
    std::vector<UIDrawItem> BuildDrawList() const;
    // Every enabled canvas of the current world, in drawing order.
    static std::vector<Canvas*> AllInDrawOrder();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
