/*
 * Samples a colour ramp whose colour and alpha keys are independent lists, so they may differ in
 * number and times. SetKeys sorts both, which the binary search in Sample depends on, and Evaluate
 * samples each list and joins the results.
 */
#include "engine/util/Gradient.h"

#include <algorithm>

#include "base/math/Mathf.h"

namespace Engine {
namespace {

// Blends the value of the two keys around t; `get` reads a key's value.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    // With both ends handled here, the search below has a key on either side of t.
    if (t >= keys.back().time) return get(keys.back());
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    // Fixed takes the key ahead of t: between keys at 0 and 0.5, time 0.25 gives the value of the
    // one at 0.5.
    if (mode == GradientMode::Fixed) return get(b);
    const float span = b.time - a.time;
    const float s = span > 0.0f ? (t - a.time) / span : 1.0f;
    // Alpha 1 at 0.2 and 0 at 0.6 give 0.75 at 0.3, a quarter of the way.
    return get(a) + (get(b) - get(a)) * s;
}

} // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    // Carries only the three colour channels, which leaves a colour key's own alpha out of the
    // blend.
    struct Rgb {
        float r, g, b;
        Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
        Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
        Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    };
    Rgb rgb = Sample(colorKeys_, t, mode, Rgb{1, 1, 1}, [](const GradientColorKey& k) {
        return Rgb{k.color.r, k.color.g, k.color.b};
    });
    float a = Sample(alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

} // namespace Engine
