#pragma once
// The held torch: its light and flame come up over m_LightDrawDuration when
// it is drawn and die down when it is put away; lit, the light flickers.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/player/fp/FPObject.h"

namespace Engine {
class AudioSource;
class Light;
class ParticleSystem;
} // namespace Engine

namespace Emberwild {

class FPTorch : public FPObject {
public:
    Engine::Ref<Engine::Light> m_Light;
    Engine::Ref<Engine::ParticleSystem> m_MainSystem;
    float m_LightIntensity = 2.0f;
    float m_LightRange = 10.0f;       // metres
    float m_LightDrawDuration = 0.5f; // seconds
    float m_IntensityNoise = 1.0f;
    Engine::Ref<Engine::AudioSource> m_AudioSource; // the looping fire
    float m_Volume = 0.5f;

    void On_Draw(std::shared_ptr<SavableItem> correspondingItem) override;
    void On_Holster() override;
    bool IsInTransition() const { return m_IsInTransition; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine C_Toggle(bool on);

    bool m_IsInTransition = false;
};

} // namespace Emberwild
