#pragma once
// A list of clips with a volume and pitch range and a rule for which clip
// plays next; embedded by value in the components that make sounds.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "game/core/ItemSelectionMethod.h"

namespace Engine {
class AudioSource;
}

namespace Emberwild {

class SoundPlayer {
public:
    std::vector<Engine::AudioClipPtr> m_Sounds;
    Engine::Vector2 m_VolumeRange{0.5f, 0.75f}; // volume drawn from [x, y] for each play
    Engine::Vector2 m_PitchRange{0.9f, 1.1f};   // pitch drawn from [x, y] for each play on a source
    int m_LastSoundPlayed = 0;                  // index into m_Sounds, in its current order

    // Plays one clip once on `audioSource`, overlapping what it plays, at the
    // drawn volume x volumeFactor; the drawn pitch stays on the source.
    // Nothing without a source or without clips.
    void Play(ItemSelectionMethod selectionMethod, Engine::AudioSource* audioSource, float volumeFactor);
    // Plays one clip once at a world position through a temporary positioned
    // source (pitch unchanged). Nothing without clips.
    void PlayAtPosition(ItemSelectionMethod selectionMethod, Engine::Vector3 position, float volumeFactor);
    // Plays one clip once on a non-positional source at the drawn volume, no
    // pitch change. Nothing without a source or without clips.
    void Play2D(ItemSelectionMethod selectionMethod, Engine::AudioSource* twoDSource);
    // The same through the scene's audio utility (GameController::Audio);
    // the clip is still chosen when the scene has none.
    void Play2D(ItemSelectionMethod selectionMethod);

    // Index of the clip to play next; 0 with no clips. RandomlyButExcludeLast
    // reorders m_Sounds (the last played clip moves to index 0 so it cannot
    // be drawn), which is why it is not const.
    int CalculateNextClipToPlay(ItemSelectionMethod selectionMethod);

private:
    float DrawVolume() const;
    // Chooses, records and returns the next clip.
    const Engine::AudioClipPtr& TakeNextClip(ItemSelectionMethod selectionMethod);
};

} // namespace Emberwild
