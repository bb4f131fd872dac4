#include "game/core/SoundPlayer.h"

#include <utility>

#include "game/core/Random.h"

namespace Emberwild {

int SoundPlayer::CalculateNextClipToPlay(ItemSelectionMethod selectionMethod) {
    const int count = static_cast<int>(m_Sounds.size());
    if (count == 0) return 0;
    if (selectionMethod == ItemSelectionMethod::Randomly || count == 1) return Random::Range(0, count);
    switch (selectionMethod) {
    case ItemSelectionMethod::InSequence:
        return (m_LastSoundPlayed + 1) % count;
    case ItemSelectionMethod::RandomlyButExcludeLast: {
        // An index from a shrunken list or a bad setting would swap out of range.
        const int last = m_LastSoundPlayed >= 0 && m_LastSoundPlayed < count ? m_LastSoundPlayed : 0;
        std::swap(m_Sounds[0], m_Sounds[static_cast<std::size_t>(last)]);
        return Random::Range(1, count);
    }
    default:
        return 0;
    }
}

} // namespace Emberwild
