/*
 * Turns child sizes and layout settings into rectangles, keeping no state between calls. Linear
 * layouts are worked out along and across the row or column, so one path serves both directions.
 * Both arrangers ask the matching preferred-size function how much room the children take without
 * padding, then place the leftover by alignment. Results come back in child order, so index i
 * belongs to child i. As y points up, positions are measured down from the container's top edge.
 */
#include "engine/ui/LayoutGroups.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Fractions of the spare room placed before the children: x from the left, y from the top.
Vector2 AlignmentFraction(TextAnchor a) {
    // Relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5, so 5 %
    // 3 = 2 gives x 1.0 and 5 / 3 = 1 gives y 0.5. Reordering the enum breaks this.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

float Along(Vector2 v, bool vertical) { return vertical ? v.y : v.x; }
float Across(Vector2 v, bool vertical) { return vertical ? v.x : v.y; }

} // namespace

// Sums the sizes along the layout axis and takes the largest across it, then adds padding. With no
// children only the padding remains.
Vector2 LayoutGroups::PreferredLinearSize(const LinearLayoutSettings& s, std::span<const Vector2> sizes) {
    float along = 0.0f, across = 0.0f;
    for (Vector2 size : sizes) {
        along += Along(size, s.vertical);
        across = std::max(across, Across(size, s.vertical));
    }
    // Gaps lie between children, so there is one fewer than children; the empty check keeps the
    // unsigned size() - 1 from wrapping around.
    if (!sizes.empty()) along += s.spacing * static_cast<float>(sizes.size() - 1);
    float w = (s.vertical ? across : along) + s.padding.left + s.padding.right;
    float h = (s.vertical ? along : across) + s.padding.top + s.padding.bottom;
    return {w, h};
}

std::vector<Rect> LayoutGroups::ArrangeLinear(const Rect& c, const LinearLayoutSettings& s,
                                              std::span<const Vector2> sizes) {
    const bool v = s.vertical;
    const Vector2 inner{c.width - s.padding.left - s.padding.right, c.height - s.padding.top - s.padding.bottom};
    const bool controlAlong = v ? s.controlChildHeight : s.controlChildWidth;
    const bool controlAcross = v ? s.controlChildWidth : s.controlChildHeight;
    // Expansion counts only on an axis whose size the group controls; otherwise the expand flag is
    // ignored.
    const bool expandAlong = controlAlong && (v ? s.expandHeight : s.expandWidth);
    const bool expandAcross = controlAcross && (v ? s.expandWidth : s.expandHeight);

    // The temporary settings leave padding at zero because inner has already lost it; passing s
    // itself would subtract it twice.
    float used = Along(PreferredLinearSize({.vertical = v, .spacing = s.spacing}, sizes), v);
    float spare = Along(inner, v) - used;
    // Spare room is split equally, whatever the children's own sizes. An inner width of 280 with
    // two 100-wide children and spacing 20 uses 220, so each child gains 30.
    float extra = expandAlong && spare > 0.0f && !sizes.empty() ? spare / static_cast<float>(sizes.size()) : 0.0f;
    Vector2 align = AlignmentFraction(s.childAlignment);
    // Once expansion has used up the spare room nothing is left to align. When the children
    // overflow, the clamp starts them at the leading edge and they run past the far one.
    float cursor = extra > 0.0f ? 0.0f : std::max(0.0f, spare) * Along(align, v);

    std::vector<Rect> rects;
    const float left = c.x + s.padding.left, top = c.yMax() - s.padding.top;
    for (Vector2 size : sizes) {
        float along = Along(size, v) + extra;
        float across = expandAcross ? Across(inner, v) : Across(size, v);
        // Not clamped: a child larger than the inner size gets a negative offset and overhangs
        // according to the alignment, equally on both sides when centred.
        float acrossOffset = (Across(inner, v) - across) * Across(align, v);
        Rect r;
        // A Rect stores its bottom-left corner, so the child's height is subtracted as well as its
        // distance from the top.
        if (v)
            r = {left + acrossOffset, top - cursor - along, across, along};
        else
            r = {left + cursor, top - acrossOffset - across, along, across};
        rects.push_back(r);
        cursor += along + s.spacing;
    }
    return rects;
}

// The result is at least 1, which lets callers divide by it.
int LayoutGroups::GridColumns(const GridLayoutSettings& s, int n, float containerWidth) {
    using C = GridLayoutSettings::Constraint;
    int count = std::max(1, s.constraintCount);
    if (s.constraint == C::FixedColumnCount) return count;
    // Rounds up so that the children fit in the given number of rows: 7 children in 2 rows need (7
    // + 1) / 2 = 4 columns.
    if (s.constraint == C::FixedRowCount) return std::max(1, (n + count - 1) / count);
    float inner = containerWidth - s.padding.left - s.padding.right;
    float step = s.cellSize.x + s.spacing.x;
    // The last column needs no gap after it, so one spacing is added before dividing: 320 pixels
    // with 100-wide cells and spacing 10 gives 330 / 110 = 3 columns. A step of zero or less falls
    // back to one column.
    return step > 0.0f ? std::max(1, static_cast<int>(std::floor((inner + s.spacing.x) / step))) : 1;
}

Vector2 LayoutGroups::PreferredGridSize(const GridLayoutSettings& s, int n, float containerWidth) {
    int columns = GridColumns(s, n, containerWidth);
    int rows = n > 0 ? (n + columns - 1) / columns : 0;
    // A grid with fewer children than columns is only as wide as its filled cells: 2 children in 3
    // columns of 100 with spacing 10 take 210 pixels.
    int usedColumns = std::min(columns, std::max(n, 0));
    auto span = [](int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0.0f; };
    return {span(usedColumns, s.cellSize.x, s.spacing.x) + s.padding.left + s.padding.right,
            span(rows, s.cellSize.y, s.spacing.y) + s.padding.top + s.padding.bottom};
}

std::vector<Rect> LayoutGroups::ArrangeGrid(const Rect& c, const GridLayoutSettings& s, int n) {
    std::vector<Rect> rects;
    if (n <= 0) return rects;
    int columns = GridColumns(s, n, c.width);
    // Copies the settings without padding and passes the inner width instead, so the column count
    // matches the one above while the block measures the cells alone.
    Vector2 block = PreferredGridSize({.cellSize = s.cellSize,
                                       .spacing = s.spacing,
                                       .constraint = s.constraint,
                                       .constraintCount = s.constraintCount},
                                      n, c.width - s.padding.left - s.padding.right);
    Vector2 inner{c.width - s.padding.left - s.padding.right, c.height - s.padding.top - s.padding.bottom};
    Vector2 align = AlignmentFraction(s.childAlignment);
    // The block is aligned as a whole, so a partly filled last row still starts at the first
    // column. A block larger than the inner area gets no offset.
    float offsetX = std::max(0.0f, inner.x - block.x) * align.x;
    float offsetY = std::max(0.0f, inner.y - block.y) * align.y;
    for (int i = 0; i < n; ++i) {
        int col = i % columns, row = i / columns;
        float x = c.x + s.padding.left + offsetX + col * (s.cellSize.x + s.spacing.x);
        float top = c.yMax() - s.padding.top - offsetY - row * (s.cellSize.y + s.spacing.y);
        rects.push_back({x, top - s.cellSize.y, s.cellSize.x, s.cellSize.y});
    }
    return rects;
}

} // namespace Engine
