#pragma once
// Arranges the active child rectangles in a row or a column (LayoutGroups
// does the maths) at the end of every frame; with fitContent it also sizes
// itself to hold them, as scroll-view contents need.
#include "engine/core/Component.h"
#include "engine/ui/LayoutGroups.h"

namespace Engine {

class RectTransform;

class LayoutGroup final : public Component {
public:
    LinearLayoutSettings settings;
    bool fitContent = false;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

} // namespace Engine
