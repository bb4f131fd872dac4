/*
 * Picks a clip by the given rule, draws a volume and hands both to a source, a world position or
 * the scene's audio utility. The public play methods first make sure there are clips, then go
 * through TakeNextClip, which stores the chosen index. That index is the memory the sequence and
 * exclude-last rules build on, so all ways of playing share one history.
 */
#include "game/core/SoundPlayer.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/util/Random.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"

namespace Emberwild {

void SoundPlayer::Play(ItemSelectionMethod selectionMethod, Engine::AudioSource* audioSource, float volumeFactor) {
    if (!audioSource || m_Sounds.empty()) return;
    // The reference points into m_Sounds, so the list must not change before the clip has been
    // handed over.
    const Engine::AudioClipPtr& clip = TakeNextClip(selectionMethod);
    const float volume = DrawVolume();
    audioSource->SetPitch(Engine::Random::Range(m_PitchRange.x, m_PitchRange.y));
    audioSource->PlayOneShot(clip, volume * volumeFactor);
}

void SoundPlayer::PlayAtPosition(ItemSelectionMethod selectionMethod, Engine::Vector3 position, float volumeFactor) {
    if (m_Sounds.empty()) return;
    const Engine::AudioClipPtr& clip = TakeNextClip(selectionMethod);
    Engine::AudioSource::PlayClipAtPoint(clip, position, DrawVolume() * volumeFactor);
}

void SoundPlayer::Play2D(ItemSelectionMethod selectionMethod, Engine::AudioSource* twoDSource) {
    if (!twoDSource || m_Sounds.empty()) return;
    const Engine::AudioClipPtr& clip = TakeNextClip(selectionMethod);
    twoDSource->PlayOneShot(clip, DrawVolume());
}

void SoundPlayer::Play2D(ItemSelectionMethod selectionMethod) {
    if (m_Sounds.empty()) return;
    const Engine::AudioClipPtr& clip = TakeNextClip(selectionMethod);
    const float volume = DrawVolume();
    if (AudioUtils* audio = GameController::Audio.Get()) audio->Play2D(clip, volume);
}

float SoundPlayer::DrawVolume() const { return Engine::Random::Range(m_VolumeRange.x, m_VolumeRange.y); }

// Needs a list with at least one clip: for an empty one the calculated index is 0, which would be
// out of range here.
const Engine::AudioClipPtr& SoundPlayer::TakeNextClip(ItemSelectionMethod selectionMethod) {
    // The choice may reorder the list, and the index it returns already refers to the new order;
    // store it and read the clip only afterwards.
    m_LastSoundPlayed = CalculateNextClipToPlay(selectionMethod);
    return m_Sounds[static_cast<std::size_t>(m_LastSoundPlayed)];
}

int SoundPlayer::CalculateNextClipToPlay(ItemSelectionMethod selectionMethod) {
    const int count = static_cast<int>(m_Sounds.size());
    if (count == 0) return 0;
    // A single clip is handled here for every rule, because excluding the last one would leave
    // nothing to draw.
    if (selectionMethod == ItemSelectionMethod::Randomly || count == 1) return Engine::Random::Range(0, count);
    switch (selectionMethod) {
    case ItemSelectionMethod::InSequence:
        // With three clips, index 2 is followed by 0. A bad index of -5 gives -4 % 3 = -1, and
        // adding 3 turns that into 2.
        return ((m_LastSoundPlayed + 1) % count + count) % count; // stays in range after a bad index
    case ItemSelectionMethod::RandomlyButExcludeLast: {
        // An index from a longer list or a bad setting wraps into the list,
        // so the swap stays in range and the exclusion stays meaningful.
        const int last = (m_LastSoundPlayed % count + count) % count;
        // With clips A, B, C and last index 2 the list becomes C, B, A; drawing 1 or 2 then gives
        // B or A, never C again.
        std::swap(m_Sounds[0], m_Sounds[static_cast<std::size_t>(last)]);
        return Engine::Random::Range(1, count);
    }
    default: return 0;
    }
}

} // namespace Emberwild
