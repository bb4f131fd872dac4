#pragma once
// GLSL sources of the renderer. The fog and sky formulas mirror
// Engine::RenderSettings::FogFactor and SkyColor, so what tests compute on
// the CPU is what the screen shows.
namespace Render::Shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

constexpr int kMaxLights = 8;

} // namespace Render::Shaders
