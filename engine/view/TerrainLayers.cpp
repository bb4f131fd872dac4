/*
 * Supplies the stock layer colours and mixes layer colours by paint weight, pairing the two lists
 * by index.
 */
#include "engine/view/TerrainLayers.h"

#include <algorithm>

namespace Engine {

const std::vector<TerrainLayer>& TerrainLayers::DefaultLayers() {
    // Built once on the first call, so the returned reference stays valid between calls.
    static const std::vector<TerrainLayer> layers = {{{0.28f, 0.45f, 0.20f, 1.0f}},
                                                     {{0.42f, 0.34f, 0.22f, 1.0f}},
                                                     {{0.52f, 0.52f, 0.50f, 1.0f}},
                                                     {{0.76f, 0.70f, 0.50f, 1.0f}},
                                                     {{0.92f, 0.93f, 0.95f, 1.0f}}};
    return layers;
}

Color TerrainLayers::Blend(const std::vector<TerrainLayer>& layers, const std::vector<float>& weights) {
    if (layers.empty()) return Color::White();
    Color sum{0, 0, 0, 0};
    float total = 0.0f;
    const std::size_t n = std::min(layers.size(), weights.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Negative weights count as zero, so they cannot darken the sum or shrink the total.
        const float w = std::max(0.0f, weights[i]);
        sum = sum + layers[i].color * w;
        total += w;
    }
    if (total <= 0.0f) return layers.front().color;
    // Weights need not add up to one: 1 and 3 act as 0.25 and 0.75.
    return sum * (1.0f / total);
}

} // namespace Engine
