#pragma once
#include "game/world/TimeOfDay.h"

namespace Emberwild::AI {

enum class SpawnMode { AtNight = 0, AtDaytime = 1, AllDay = 2 };

// Whether `mode` allows spawning now (no clock: only AllDay).
bool SpawnAllowedNow(SpawnMode mode);

} // namespace Emberwild::AI
