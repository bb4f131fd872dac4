#pragma once
// Day and night ambience: two looping sources whose volumes follow the clock.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/util/AnimationCurve.h"

namespace Emberwild {

class AmbienceController : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> m_DayAudioSrc, m_NightAudioSrc; // looping
    Engine::AnimationCurve m_DayVolCurve, m_NightVolCurve;           // by normalised time
    float m_DayVolFactor = 0.7f, m_NightVolFactor = 0.7f;

protected:
    void Update() override;
};

} // namespace Emberwild
