#pragma once
// Sounds made in code, so the game ships no audio files: the forest by day
// (wind and birdsong), by night (wind and crickets), and a lamp's switch.
// Each clip is made once per process and shared.
#include "engine/audio/AudioClip.h"

namespace Emberwild::Sounds {

Engine::AudioClipPtr DayAmbience();            // 8 s, loops seamlessly
Engine::AudioClipPtr NightAmbience();          // 8 s, loops seamlessly
Engine::AudioClipPtr SwitchClick(int variant); // variant 0 or 1, a short click

} // namespace Emberwild::Sounds
