#include "engine/view/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

float Light::currentIntensity() const { return isActiveAndEnabled() ? std::max(0.0f, intensity) : 0.0f; }

float Light::Attenuation(float distance) const {
    if (type == Type::Directional) return 1.0f;
    if (range <= 0.0f) return 0.0f;
    // Smooth falloff that reaches exactly zero at the range, so a light never
    // pops when an object crosses it.
    const float x = std::clamp(distance / range, 0.0f, 1.0f);
    const float fade = 1.0f - x * x;
    return fade * fade;
}

std::vector<Light*> Light::AllActive() {
    std::vector<Light*> lights;
    for (Light* light : GameObject::FindObjectsOfType<Light>())
        if (light->currentIntensity() > 0.0f) lights.push_back(light);
    return lights;
}

} // namespace Engine
