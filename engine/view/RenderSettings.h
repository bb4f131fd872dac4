#pragma once
// The look of the whole scene: fog, ambient light, sky colours and the
// strength of reflections. One set for the running game; scenes set it when
// they load (Reset() first for the defaults). The renderer's shaders use the
// same fog curve as FogFactor(), so tests can predict the far-plane colour.
#include "base/math/Color.h"

namespace Engine {

struct SkyColors {
    Color top{0.25f, 0.45f, 0.85f, 1.0f};
    Color horizon{0.70f, 0.80f, 0.92f, 1.0f};
    Color ground{0.35f, 0.32f, 0.28f, 1.0f};
};

class RenderSettings {
public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    using Sky = SkyColors;

    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    static inline float fogDensity = 0.01f;      // per metre, exponential modes
    static inline float fogStartDistance = 0.0f; // metres, linear mode
    static inline float fogEndDistance = 300.0f; // metres, linear mode

    static inline Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    static inline float ambientIntensity = 1.0f;

    // The sky is `daySky` blended towards `nightSky` by skyBlend (0 day, 1 night).
    static inline Sky daySky{};
    static inline Sky nightSky{{0.02f, 0.03f, 0.08f, 1.0f}, {0.08f, 0.09f, 0.15f, 1.0f}, {0.03f, 0.03f, 0.04f, 1.0f}};
    static inline float skyBlend = 0.0f;

    static inline float reflectionIntensity = 1.0f; // 0..1

    static void Reset();
    // The sky as it is now (daySky and nightSky blended by skyBlend, clamped).
    static Sky CurrentSky();
    // Sky colour seen along a view direction's height (-1 down .. 1 up).
    static Color SkyColor(float directionY);
    // How much of a surface at `distance` metres is still visible through
    // the fog: 1 clear .. 0 fully fogged; 1 when fog is off.
    static float FogFactor(float distance);
    static Color AmbientColor() { return ambientLight * ambientIntensity; }
};

} // namespace Engine
