#pragma once
// How far two pictures of the same size differ, for window tests that hold a
// faster way of drawing to the picture of the plain way.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/Screenshot.h"

namespace Emberwild::Testing {

struct Difference {
    double meanPerChannel = 0; // 0..255
    double changedShare = 0;   // pixels with a channel off by more than 24
    // The most changed pixels in any 16 x 16 tile, as a share of it: thin
    // edges that moved stay low, a patch that went missing fills its tiles.
    double worstTile = 0;
};

inline Difference Compare(const Render::Image& a, const Render::Image& b) {
    constexpr int kTile = 16;
    Difference d;
    const std::size_t pixels = a.rgba.size() / 4;
    const int tilesX = (a.width + kTile - 1) / kTile, tilesY = (a.height + kTile - 1) / kTile;
    std::vector<int> tiles(static_cast<std::size_t>(std::max(0, tilesX * tilesY)));
    long long sum = 0, changed = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int delta = std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
            sum += delta;
            worst = std::max(worst, delta);
        }
        if (worst <= 24) continue;
        ++changed;
        const int x = static_cast<int>(i % static_cast<std::size_t>(a.width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(a.width));
        ++tiles[static_cast<std::size_t>((y / kTile) * tilesX + x / kTile)];
    }
    d.meanPerChannel = static_cast<double>(sum) / static_cast<double>(pixels * 3);
    d.changedShare = static_cast<double>(changed) / static_cast<double>(pixels);
    const int most = tiles.empty() ? 0 : *std::max_element(tiles.begin(), tiles.end());
    d.worstTile = static_cast<double>(most) / (kTile * kTile);
    return d;
}

} // namespace Emberwild::Testing
