#pragma once
// Smooth 2D gradient noise (improved Perlin noise), in 0..1, 0.5 on the
// integer lattice. The same inputs always give the same value.
namespace Engine {

class Noise {
public:
    static float Perlin(float x, float y);
};

} // namespace Engine
