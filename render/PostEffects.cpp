/*
 * Takes a camera's picture offscreen, then blurs and colours it on the way to the screen. Begin
 * sizes the targets and binds the first; the caller draws the scene; End blurs across from the
 * first target into the second, then down from the second into the default framebuffer. End must
 * follow a Begin that returned true, and it relies on the caller having set the viewport to the
 * same rectangle. The targets are kept between frames and reallocated only when the size changes.
 */
#include "render/PostEffects.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraEffects.h"

namespace Render {
namespace {

// One triangle covers the whole viewport: vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1,
// 3), and the overhang is clipped. vUV runs from 0 to 1 across the visible part.
const char* const kVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUV = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A 13-tap Gaussian along uStep, then the colour correction (off on the first pass).
const char* const kFragment = R"(#version 330 core
in vec2 vUV;               // 0..1 over the camera's viewport
uniform sampler2D uSource;
uniform vec4 uRect;        // the viewport in texture units: x, y, width, height
uniform vec4 uStep;        // xy: one tap in texture units
uniform float uSaturation;
uniform float uBrightness;
out vec4 fragColor;
void main() {
  float w[7] = float[](0.1964, 0.1748, 0.1210, 0.0648, 0.0270, 0.0087, 0.0022);
  vec2 uv = uRect.xy + vUV * uRect.zw;
  vec3 c = texture(uSource, uv).rgb * w[0];
  for (int i = 1; i < 7; ++i) {
    c += texture(uSource, uv + uStep.xy * float(i)).rgb * w[i];
    c += texture(uSource, uv - uStep.xy * float(i)).rgb * w[i];
  }
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, uSaturation) * uBrightness;
  fragColor = vec4(c, 1.0);
}
)";

template <class T> const T* Enabled(const Engine::Camera& camera) {
    const T* effect = camera.GetComponent<T>();
    return effect && effect->isActiveAndEnabled() ? effect : nullptr;
}

} // namespace

// Deletes GL names, so the context must still be current. The pairs are created together, so the
// first name stands for both.
PostEffects::~PostEffects() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (frame_[0]) glDeleteFramebuffers(2, frame_);
    if (color_[0]) glDeleteTextures(2, color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool PostEffects::Init() {
    // The core profile needs a vertex array bound to draw, even though the shader takes its
    // corners from gl_VertexID alone.
    glGenVertexArrays(1, &vao_);
    return blur_.Build("post effects", kVertex, kFragment);
}

void PostEffects::Resize(int width, int height) {
    if (width == width_ && height == height_ && frame_[0]) return;
    if (!frame_[0]) {
        glGenFramebuffers(2, frame_);
        glGenTextures(2, color_);
        glGenRenderbuffers(1, &depth_);
    }
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, color_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mip levels, which these textures lack.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, frame_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_[i], 0);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_[0]);
    // Only the first target gets depth: the scene is drawn there, while the second takes a single
    // pass with the depth test off.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = width;
    height_ = height;
}

bool PostEffects::Begin(const Engine::Camera& camera, int width, int height) {
    // Without a working shader the camera draws straight to the screen.
    if (!blur_.valid() || (!Enabled<Engine::DepthOfField>(camera) && !Enabled<Engine::ColorCorrectionCurves>(camera)))
        return false;
    Resize(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_[0]);
    return true;
}

void PostEffects::End(const Engine::Camera& camera, int x, int y, int w, int h) {
    const Engine::DepthOfField* dof = Enabled<Engine::DepthOfField>(camera);
    const Engine::ColorCorrectionCurves* curves = Enabled<Engine::ColorCorrectionCurves>(camera);
    // Taps are a third of the radius apart, so the 13 taps span about two radii.
    const float radius = dof ? dof->blurRadius * static_cast<float>(std::max(w, 1)) / 1280.0f : 0.0f;
    // At a width of 1280 a blurRadius of 3 gives a tap of 1 pixel, reaching 6 pixels to either
    // side; at 640 it is half that. Without depth of field the tap is 0 and nothing is blurred.
    const float tap = radius / 3.0f;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    blur_.Use();
    blur_.Set("uSource", 0);
    // The right half of a 1280 by 720 target gives (0.5, 0, 0.5, 1).
    blur_.Set("uRect", static_cast<float>(x) / static_cast<float>(width_),
              static_cast<float>(y) / static_cast<float>(height_), static_cast<float>(w) / static_cast<float>(width_),
              static_cast<float>(h) / static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // Across, into the second target, uncorrected.
    glBindFramebuffer(GL_FRAMEBUFFER, frame_[1]);
    glBindTexture(GL_TEXTURE_2D, color_[0]);
    blur_.Set("uStep", tap / static_cast<float>(width_), 0.0f, 0.0f, 0.0f);
    blur_.Set("uSaturation", 1.0f);
    blur_.Set("uBrightness", 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Down, onto the screen, corrected.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, color_[1]);
    blur_.Set("uStep", 0.0f, tap / static_cast<float>(height_), 0.0f, 0.0f);
    blur_.Set("uSaturation", curves ? curves->saturation : 1.0f);
    blur_.Set("uBrightness", curves ? curves->brightness : 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // glClear obeys the depth mask, so with writes left off the next camera could not clear its
    // depth.
    glDepthMask(GL_TRUE);
}

} // namespace Render
