#pragma once
// The arrow, the thrown spear and the pistol's case and streak, registered (once) as local templates: each
// client makes its own, so they never go over the network.
namespace Emberwild::Content {

inline constexpr const char* kArrowTemplate = "Projectiles/Arrow";
inline constexpr const char* kSpearTemplate = "Projectiles/Spear";
inline constexpr const char* kShellTemplate = "Projectiles/Shell";   // a spent case, gone after a few seconds
inline constexpr const char* kTracerTemplate = "Projectiles/Tracer"; // a bullet's streak, gone at once

void RegisterProjectileTemplates();

} // namespace Emberwild::Content
