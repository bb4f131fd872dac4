#pragma once
// The light of a fire: fades in and out when the fire starts and stops, and
// flickers while it burns.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/view/Light.h"

namespace Emberwild {

class Firelight : public Engine::Component {
public:
    float m_ToggleDuration = 0.5f; // seconds of a fade
    float m_LightIntensity = 1.0f;
    float m_LightRange = 2.0f; // metres
    float m_IntensityNoise = 1.0f;
    Engine::Ref<Engine::Light> m_Light;

    // Fades towards on or off from wherever the light is now.
    void Toggle(bool toggle);
    bool IsInTransition() const { return m_IsInTransition; }
    bool TargetState() const { return m_TargetState; }

protected:
    void Update() override;

private:
    Engine::Routine Fade();
    bool m_IsInTransition = false;
    bool m_TargetState = false;
};

} // namespace Emberwild
