#pragma once
// Effect templates of the surfaces: particle bursts that remove themselves
// and bullet-hole decals (dark quads that fade from the world after a while).
#include <string>

#include "base/math/Color.h"

namespace Emberwild::Content {

inline constexpr const char* kBulletDecal = "Effects/Bullet Decal";

// "Effects/<surface> <kind>", kind Impact, Hit or Chop.
std::string BurstPath(const std::string& surface, const std::string& kind);
// Registers the three bursts of a surface, in `color`, in the current world.
void RegisterBurst(const std::string& surface, Engine::Color color);
void RegisterBulletDecal();

} // namespace Emberwild::Content
