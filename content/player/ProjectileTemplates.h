#pragma once
// The arrow, the thrown spear and the pistol's case, registered (once) as local templates: each
// client makes its own, so they never go over the network.
namespace Emberwild::Content {

inline constexpr const char* kArrowTemplate = "Projectiles/Arrow";
inline constexpr const char* kSpearTemplate = "Projectiles/Spear";
inline constexpr const char* kShellTemplate = "Projectiles/Shell"; // a spent case, gone after a few seconds

void RegisterProjectileTemplates();

} // namespace Emberwild::Content
