#pragma once
#include <string_view>

namespace Emberwild {

// Which sounds of a surface to play; the values travel in saves and messages.
enum class SoundType { Footstep = 0, BulletImpact, Chop, Hit, Jump, Land, SpearPenetration, ArrowPenetration };

inline constexpr int kSoundTypeCount = 8;

// "Footstep", "BulletImpact", ...; empty outside the eight.
std::string_view SoundTypeName(SoundType type);

} // namespace Emberwild
