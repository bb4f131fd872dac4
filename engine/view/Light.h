#pragma once
// A light in the scene: the sun and moon (directional, along the object's
// forward), fires and lamps (point, fading to nothing at `range`), torches
// (spot). What the renderer uses is currentIntensity(): zero while the light
// or its object is off.
#include <vector>

#include "engine/core/Component.h"
#include "base/math/Color.h"
#include "base/math/Vector3.h"

namespace Engine {

class Light final : public Component {
public:
    enum class Type { Directional, Point, Spot };
    enum class Shadows { None, Hard, Soft };

    Type type = Type::Point;
    Color color = Color::White();
    float intensity = 1.0f;  // multiplier of colour, >= 0
    float range = 10.0f;     // metres, point and spot
    float spotAngle = 30.0f; // degrees, full cone, spot only
    Shadows shadows = Shadows::None;

    float currentIntensity() const;
    // Light reaching a point at `distance` metres, 0..1 of currentIntensity
    // (1 for directional lights); the renderer's shader uses the same curve.
    float Attenuation(float distance) const;
    static std::vector<Light*> AllActive();
    // At most `count` of the active lights for a view from `camera`: every
    // directional one first (in scene order), then the nearest others.
    static std::vector<Light*> ForView(Vector3 camera, std::size_t count);
    // The same from candidates a caller keeps itself (a renderer's index);
    // those of inactive objects or with no intensity are left out.
    static std::vector<Light*> ForView(std::vector<Light*> candidates, Vector3 camera, std::size_t count);
};

} // namespace Engine
