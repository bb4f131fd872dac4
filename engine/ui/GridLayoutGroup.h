#pragma once
// Arranges the active child rectangles in a grid of equal cells at the end
// of every frame; with fitContent its height grows to hold every row.
#include "engine/core/Component.h"
#include "engine/ui/LayoutGroups.h"

namespace Engine {

class GridLayoutGroup final : public Component {
public:
    GridLayoutSettings settings;
    bool fitContent = false;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

} // namespace Engine
