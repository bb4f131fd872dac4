#pragma once
// A list of clips with a volume and pitch range and a rule for which clip
// plays next; embedded by value in the components that make sounds.
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/ItemSelectionMethod.h"

namespace Engine {
class AudioClip;
class AudioSource;

}

namespace Emberwild {

class SoundPlayer {
public:
    std::vector<std::shared_ptr<const Engine::AudioClip>> m_Sounds;
    Engine::Vector2 m_VolumeRange{0.5f, 0.75f}; // volume drawn from [x, y] for each play
    Engine::Vector2 m_PitchRange{0.9f, 1.1f};   // pitch drawn from [x, y] for each play on a source
    int m_LastSoundPlayed = 0;                  // index into m_Sounds, in its current order

    // Index of the clip to play next; 0 with no clips. RandomlyButExcludeLast
    // reorders m_Sounds (the last played clip moves to index 0 so it cannot
    // be drawn), which is why it is not const.
    int CalculateNextClipToPlay(ItemSelectionMethod selectionMethod);

    // Plays the next clip once on `audioSource`, over whatever it plays, at a
    // drawn volume times `volumeFactor`; the drawn pitch stays on the source.
    // Nothing without a source or clips.
    void Play(ItemSelectionMethod selectionMethod, Engine::AudioSource* audioSource, float volumeFactor = 1.0f);
    // Through a temporary positioned source at `position`.
    void PlayAtPosition(ItemSelectionMethod selectionMethod, Engine::Vector3 position, float volumeFactor = 1.0f);
    // Through the scene's non-positional source (GameController::Audio).
    void Play2D(ItemSelectionMethod selectionMethod);

private:
    float DrawVolume() const;
};

} // namespace Emberwild
