/*
 * Drives the device once per frame and hands it the pose of the active listener. Listeners form a
 * stack whose last entry is heard, so disabling that one gives the role back to the one before.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

// The pause flag is static and may have been set before this device existed, so it is applied
// here.
AudioSystem::AudioSystem(const AudioDeviceSettings& settings) : m_Device(settings) { m_Device.SetAllPaused(s_Paused); }

void AudioSystem::SetPaused(bool paused) {
    s_Paused = paused;
    if (AudioSystem* system = World::Get<AudioSystem>()) system->m_Device.SetAllPaused(paused);
}

void AudioSystem::Frame(float) {
    // Sound runs on real time: a paused game (time scale 0) still plays its menu clicks.
    m_Device.Advance(Time::unscaledDeltaTime());
}

void AudioSystem::LateFrame() {
    if (AudioListener* listener = activeListener())
        m_Device.SetListener(listener->transform().position(), listener->transform().rotation());
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first avoids a duplicate entry and moves a listener that is added again to the end,
    // where it becomes the active one.
    RemoveListener(listener);
    m_Listeners.push_back(&listener);
    if (m_Listeners.size() > 1 && !m_WarnedManyListeners) {
        m_WarnedManyListeners = true;
        Log::Warning("There are " + std::to_string(m_Listeners.size()) +
                     " audio listeners in the scene; the most recently enabled one is heard");
    }
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(m_Listeners, &listener); }

} // namespace Engine
