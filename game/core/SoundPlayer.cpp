#include "game/core/SoundPlayer.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/core/Random.h"

namespace Emberwild {

int SoundPlayer::CalculateNextClipToPlay(ItemSelectionMethod selectionMethod) {
    const int count = static_cast<int>(m_Sounds.size());
    if (count == 0) return 0;
    if (selectionMethod == ItemSelectionMethod::Randomly || count == 1) return Random::Range(0, count);
    // An index from a longer list or a bad setting wraps into the list
    // rather than reading (or swapping) out of range.
    const int last = ((m_LastSoundPlayed % count) + count) % count;
    switch (selectionMethod) {
    case ItemSelectionMethod::InSequence:
        return (last + 1) % count;
    case ItemSelectionMethod::RandomlyButExcludeLast: {
        std::swap(m_Sounds[0], m_Sounds[static_cast<std::size_t>(last)]);
        return Random::Range(1, count);
    }
    default:
        return 0;
    }
}

float SoundPlayer::DrawVolume() const { return Random::Range(m_VolumeRange.x, m_VolumeRange.y); }

void SoundPlayer::Play(ItemSelectionMethod selectionMethod, Engine::AudioSource* audioSource, float volumeFactor) {
    if (!audioSource || m_Sounds.empty()) return;
    const int index = CalculateNextClipToPlay(selectionMethod);
    const float volume = DrawVolume();
    audioSource->SetPitch(Random::Range(m_PitchRange.x, m_PitchRange.y));
    audioSource->PlayOneShot(m_Sounds[static_cast<std::size_t>(index)], volume * volumeFactor);
    m_LastSoundPlayed = index;
}

void SoundPlayer::PlayAtPosition(ItemSelectionMethod selectionMethod, Engine::Vector3 position, float volumeFactor) {
    if (m_Sounds.empty()) return;
    const int index = CalculateNextClipToPlay(selectionMethod);
    Engine::AudioSource::PlayClipAtPoint(m_Sounds[static_cast<std::size_t>(index)], position,
                                         DrawVolume() * volumeFactor);
    m_LastSoundPlayed = index;
}

void SoundPlayer::Play2D(ItemSelectionMethod selectionMethod) {
    if (m_Sounds.empty()) return;
    const int index = CalculateNextClipToPlay(selectionMethod);
    const float volume = DrawVolume();
    if (AudioUtils* audio = GameController::Audio.Get()) audio->Play2D(m_Sounds[static_cast<std::size_t>(index)], volume);
    m_LastSoundPlayed = index;
}

} // namespace Emberwild
