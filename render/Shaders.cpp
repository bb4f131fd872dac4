/*
 * Holds the GLSL sources of four programs: lit meshes, sky, particles and UI. Each is a vertex and
 * fragment pair whose out and in names must match, while attribute locations and uniform names are
 * the contract with the C++ code that draws. The lit and particle fragment shaders share one fog
 * function, pasted in as a macro.
 */
#include "render/Shaders.h"

namespace Render::Shaders {

// Gives the share of the surface's own colour that remains: 1 is clear, 0 all fog. Linear fog from
// 10 to 30 leaves (30 - 15) / 20 = 0.75 at distance 15. An end at or before the start would divide
// by zero or reverse the ramp, so it becomes a hard step at the start. The macro must follow the
// #version line, which GLSL wants first.
#define EW_FOG_GLSL                                                                                                    \
    "uniform int uFogMode;\n"    /* 0 off, 1 linear, 2 exponential, 3 exponential squared */                           \
    "uniform vec3 uFogParams;\n" /* start, end, density */                                                             \
    "uniform vec4 uFogColor;\n"                                                                                        \
    "float fogFactor(float d) {\n"                                                                                     \
    "  d = max(d, 0.0);\n"                                                                                             \
    "  if (uFogMode == 1) {\n"                                                                                         \
    "    float span = uFogParams.y - uFogParams.x;\n"                                                                  \
    "    if (span <= 0.0) return d < uFogParams.x ? 1.0 : 0.0;\n"                                                      \
    "    return clamp((uFogParams.y - d) / span, 0.0, 1.0);\n"                                                         \
    "  }\n"                                                                                                            \
    "  if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);\n"                                           \
    "  if (uFogMode == 3) { float x = uFogParams.z * d; return clamp(exp(-x * x), 0.0, 1.0); }\n"                      \
    "  return 1.0;\n"                                                                                                  \
    "}\n"

// The model matrix is attributes 4 to 7 (a column each), the material's
// colour 8 and its emission 9: per instance from a buffer when drawn
// instanced, constant attribute values when one object is drawn by itself.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aGlow;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vTint;
out vec3 vGlow;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The cofactors turn a normal as the inverse transpose does, but for the
  // determinant's size, which the fragment's normalize() drops; its sign
  // keeps mirrored copies lit from the right side. A software renderer
  // runs this for every vertex on the drawing thread: no inverse().
  mat3 m = mat3(aModel);
  vec3 across = cross(m[1], m[2]);
  vNormal = mat3(across, cross(m[2], m[0]), cross(m[0], m[1])) * aNormal * sign(dot(m[0], across));
  vUV = aUV;
  vColor = aColor;
  vTint = aTint;
  vGlow = aGlow.rgb;
  gl_Position = uViewProjection * world;
}
)";

// uLightCount must not exceed the 8 array slots, which match kMaxLights. Attenuation reaches
// exactly 0 at the range; at half of it, (1 - 0.25) squared leaves 0.5625. A spot fades in from
// its edge over a fifth of the cosine left to the axis: with an edge cosine of 0.5 it is full from
// 0.6. The 1e-4 floor avoids dividing by zero at the light itself. Glow is added after lighting,
// so unlit materials show it too, but before fog, which covers it.
const char* const kLitFragment = "#version 330 core\n" EW_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vTint;
in vec3 vGlow;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uReflection;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[8]; // xyz where it shines, w: cos of the spot's half angle
uniform vec4 uLightColor[8];     // rgb x intensity, a: range
out vec4 fragColor;
float attenuation(float d, float range) {
  if (range <= 0.0) return 0.0;
  float x = clamp(d / range, 0.0, 1.0);
  float f = 1.0 - x * x;
  return f * f;
}
void main() {
  vec4 base = vTint * vColor * texture(uTexture, vUV);
  vec3 lit = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight;
      float amount = 1.0;
      if (uLightPosition[i].w < 0.5) {
        toLight = -uLightDirection[i].xyz;
      } else {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float dist = length(d);
        toLight = d / max(dist, 1e-4);
        amount = attenuation(dist, uLightColor[i].a);
        if (uLightPosition[i].w > 1.5) {
          float c = dot(-toLight, uLightDirection[i].xyz);
          amount *= smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.2), c);
        }
      }
      light += uLightColor[i].rgb * amount * max(dot(n, toLight), 0.0);
    }
    vec3 v = normalize(uCameraPosition - vWorld);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    lit = base.rgb * light + uReflection * fresnel;
  }
  lit += vGlow;
  float f = fogFactor(length(vWorld - uCameraPosition));
  fragColor = vec4(mix(uFogColor.rgb, lit, f), base.a);
}
)";

// One triangle built from gl_VertexID covers the screen, its corners at (-1, -1), (3, -1) and (-1,
// 3), so a draw takes three vertices and no attributes. With z equal to w it lies on the far
// plane, where a strict less-than depth test against a buffer cleared to 1 would reject it.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view direction runs from the pixel's point on the near plane to its point on the far plane,
// so no camera position is needed. The square root makes colours change fastest near the horizon:
// at y = 0.25 the sky is already half way to the top colour.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyGround;
uniform int uFogOn;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = clamp(dir.y, -1.0, 1.0);
  vec3 c = y >= 0.0 ? mix(uSkyHorizon.rgb, uSkyTop.rgb, sqrt(y)) : mix(uSkyHorizon.rgb, uSkyGround.rgb, sqrt(-y));
  // With fog on, the horizon melts into the fog so distant hills have no seam.
  if (uFogOn != 0) c = mix(uFogColor.rgb, c, smoothstep(0.0, 0.35, abs(y)));
  fragColor = vec4(c, 1.0);
}
)";

// Only view and projection are applied here, so positions must arrive in world space with the quad
// already turned to the camera.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Rounds the quad into a soft disc, with vCorner as the offset from its centre and 1 as the rim.
// Alpha falls as 1 - r * r, so 0.75 of it is left at r = 0.5. Fog changes the colour but not the
// alpha.
const char* const kParticleFragment = "#version 330 core\n" EW_FOG_GLSL R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  float f = fogFactor(length(vWorld - uCameraPosition));
  fragColor = vec4(mix(uFogColor.rgb, vColor.rgb, f), vColor.a * (1.0 - r * r));
}
)";

// The position also goes on unprojected as vPixel, so the fragment shader can compare it with
// uRadialRect in the same pixel units.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
out vec2 vPixel;
void main() {
  vUV = aUV;
  vColor = aColor;
  vPixel = aPosition;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// GLSL's mod is never negative for a positive divisor, so rel counts degrees from the start in the
// sweep's direction. With start 0 and sweep 90, a pixel at -30 gives 330 and is discarded; with
// sweep -90 it gives 30 and stays.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in vec2 vPixel;
uniform sampler2D uTexture;
uniform int uAlphaOnly;     // 1: the texture is a glyph coverage map in red
uniform int uRadial;        // 1: keep only the swept part of a radial fill
uniform vec4 uRadialRect;   // x, y, width, height in pixels
uniform vec2 uRadialAngles; // start degrees (0 = up, clockwise), signed sweep
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUV);
  vec4 c = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
  if (uRadial == 1) {
    vec2 d = vPixel - (uRadialRect.xy + 0.5 * uRadialRect.zw);
    float a = degrees(atan(d.x, d.y)); // 0 up, clockwise positive
    float rel = mod(a - uRadialAngles.x, 360.0);
    if (uRadialAngles.y < 0.0) rel = mod(uRadialAngles.x - a, 360.0);
    if (rel > abs(uRadialAngles.y)) discard;
  }
  fragColor = c;
}
)";

} // namespace Render::Shaders
