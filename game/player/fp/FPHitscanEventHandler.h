#pragma once
// Relays the gun clips' events: a sound of the clip's choosing ("PlaySound")
// and objects the weapon spawns on cue ("SpawnObject", such as "Shell").
#include <string>
#include <vector>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Message.h"

namespace Engine {
class AudioSource;
}

namespace Emberwild {

class FPHitscanEventHandler : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    Message<std::string> AnimEvent_SpawnObject;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    float m_Volume = 0.7f;
    std::vector<Engine::AudioClipPtr> m_Sounds;

    // The index is clamped to the list; nothing without a source or clips.
    void PlaySound(int index);
    void SpawnObject(const std::string& name) { AnimEvent_SpawnObject.Send(name); }

    bool OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Emberwild
