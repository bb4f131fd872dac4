/*
 * Decides how bright a light is, how it fades with distance and which lights a view gets when
 * their number is limited. Selection goes by currentIntensity(), which is zero for a disabled
 * light or a negative intensity, so neither is picked. The searching ForView passes its finds to
 * the candidate version, which filters, groups and cuts the list.
 */
#include "engine/view/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

float Light::currentIntensity() const { return isActiveAndEnabled() ? std::max(0.0f, intensity) : 0.0f; }

float Light::Attenuation(float distance) const {
    if (type == Type::Directional) return 1.0f;
    if (range <= 0.0f) return 0.0f;
    // Smooth falloff that reaches exactly zero at the range, so a light never
    // pops when an object crosses it.
    const float x = std::clamp(distance / range, 0.0f, 1.0f);
    // At half the range x is 0.5, fade is 0.75 and the result 0.5625.
    const float fade = 1.0f - x * x;
    return fade * fade;
}

std::vector<Light*> Light::AllActive() {
    std::vector<Light*> lights;
    for (Light* light : GameObject::FindObjectsOfType<Light>())
        if (light->currentIntensity() > 0.0f) lights.push_back(light);
    return lights;
}

std::vector<Light*> Light::ForView(Vector3 camera, std::size_t count) {
    return ForView(GameObject::FindObjectsOfType<Light>(), camera, count);
}

std::vector<Light*> Light::ForView(std::vector<Light*> lights, Vector3 camera, std::size_t count) {
    std::erase_if(lights,
                  [](const Light* l) { return !l->gameObject().activeInHierarchy() || l->currentIntensity() <= 0.0f; });
    const auto others = std::stable_partition(lights.begin(), lights.end(),
                                              [](const Light* l) { return l->type == Type::Directional; });
    const auto distance = [camera](const Light* l) { return Vector3::Distance(l->transform().position(), camera); };
    const std::size_t keep = std::min(lights.size(), count);
    const auto end = lights.begin() + static_cast<std::ptrdiff_t>(keep);
    // When directional lights alone fill the quota, others is at or past end, and partial_sort
    // would get a reversed range.
    if (others < end)
        std::partial_sort(others, end, lights.end(),
                          [&](const Light* a, const Light* b) { return distance(a) < distance(b); });
    lights.resize(keep);
    return lights;
}

} // namespace Engine
