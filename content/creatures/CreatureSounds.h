#pragma once
// The creatures' voices and blows, made by code: a growl, a scream, a swing,
// a hit and a bleat, `count` clips each named "<name> <kind> <n>".
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Emberwild::Content {

enum class CreatureSound { Growl, Scream, Swing, Hit, Bleat };

std::vector<Engine::AudioClipPtr> CreatureClips(const std::string& name, CreatureSound kind, int count);

} // namespace Emberwild::Content
