/*
 * Ties the component to the current world's audio system: enabling registers it, disabling takes
 * it out, and the static volume calls pass through. Without an audio system nothing happens and
 * the volume reads as 1.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace Engine {

void AudioListener::SetVolume(float v) {
    if (AudioSystem* audio = World::Get<AudioSystem>()) audio->SetMasterVolume(v);
}

float AudioListener::volume() {
    AudioSystem* audio = World::Get<AudioSystem>();
    return audio ? audio->masterVolume() : 1.0f;
}

void AudioListener::OnEnable() {
    if (AudioSystem* audio = World::Get<AudioSystem>()) audio->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = World::Get<AudioSystem>()) audio->RemoveListener(*this);
}

} // namespace Engine
