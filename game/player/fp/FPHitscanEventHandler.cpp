/*
 * Sorts animation events by function name into a sound or a spawn message; false tells the caller
 * that the event was not handled here.
 */
#include "game/player/fp/FPHitscanEventHandler.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace Emberwild {

void FPHitscanEventHandler::PlaySound(int index) {
    if (!m_AudioSource || m_Sounds.empty()) return;
    // With three sounds, index 7 plays the last and -1 the first. The empty test above keeps this
    // from becoming -1.
    const int last = static_cast<int>(m_Sounds.size()) - 1;
    m_AudioSource->PlayOneShot(m_Sounds[static_cast<std::size_t>(std::clamp(index, 0, last))], m_Volume);
}

bool FPHitscanEventHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.function == "PlaySound")
        PlaySound(event.intParameter);
    else if (event.function == "SpawnObject")
        SpawnObject(event.stringParameter);
    else
        return false;
    return true;
}

} // namespace Emberwild
