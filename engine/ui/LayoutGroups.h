#pragma once
// Arrangement maths of the layout helpers: rows, columns and grids of child
// rectangles inside a container rectangle (screen pixels, y up; the first
// child is at the top or the left). The components feed these with their
// children's sizes and write the results back as child rectangles.
#include "engine/ui/Rect.h"

#include <span>
#include <vector>

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct LayoutPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f; // pixels
};

struct LinearLayoutSettings {
    bool vertical = false;
    LayoutPadding padding;
    float spacing = 0.0f; // pixels between children
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false, controlChildHeight = false; // else children keep their own sizes
    bool expandWidth = false, expandHeight = false;             // share the spare room (controlled sizes only)
};

struct GridLayoutSettings {
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    LayoutPadding padding;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

struct LayoutGroups {
    // `sizes`: each child's own (preferred) size.
    static std::vector<Rect> ArrangeLinear(const Rect& container, const LinearLayoutSettings& s,
                                           std::span<const Vector2> sizes);
    static std::vector<Rect> ArrangeGrid(const Rect& container, const GridLayoutSettings& s, int childCount);
    // The container size that fits all children (what a content-size fitter sets).
    static Vector2 PreferredLinearSize(const LinearLayoutSettings& s, std::span<const Vector2> sizes);
    static Vector2 PreferredGridSize(const GridLayoutSettings& s, int childCount, float containerWidth);
    static int GridColumns(const GridLayoutSettings& s, int childCount, float containerWidth);
};

} // namespace Engine
