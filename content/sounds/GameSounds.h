#pragma once
// The game's interface and item sounds, synthesized at start: the equip,
// dismantle and drop sounds of the inventory screens, and the consume sounds
// item data names by path ("Sounds/Eat", "Sounds/Drink", "Sounds/Bandage").
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Emberwild::Content::Sounds {

// Registers every clip below in the clip library under its name; a second call changes nothing.
void RegisterGameSounds();
// "Equip 1".."Equip 3": cloth and buckles.
std::vector<Engine::AudioClipPtr> EquipClips();
// "Dismantle 1".."Dismantle 3": parts coming apart.
std::vector<Engine::AudioClipPtr> DismantleClips();
// "Item Drop": a soft thud.
Engine::AudioClipPtr ItemDropClip();

} // namespace Emberwild::Content::Sounds
