#pragma once
// How a terrain's painted layers look. Put it on the object of a Terrain;
// layer i of the terrain's paint shows as layers[i]. The renderer blends the
// layers by their painted weights; terrains without one use DefaultLayers().
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "base/math/Color.h"

namespace Engine {

struct TerrainLayer {
    Color color = Color::White();
    std::string texture; // the id that names this layer's ground kind (empty: none)
};

class TerrainLayers final : public Component {
public:
    std::vector<TerrainLayer> layers;

    // Grass, earth, rock, sand, snow.
    static const std::vector<TerrainLayer>& DefaultLayers();
    // The colour of a point with these painted weights: the weighted mean of
    // the layers' colours (extra weights beyond the layers are ignored); the
    // first layer where nothing is painted.
    static Color Blend(const std::vector<TerrainLayer>& layers, const std::vector<float>& weights);
};

} // namespace Engine
