#pragma once
// The camera effects of engine/view/CameraEffects.h: a camera that has one
// enabled draws into an offscreen target, which is then blurred (two passes,
// across and down) and colour-corrected into the camera's part of the screen.
#include "render/GlProgram.h"

namespace Engine {
class Camera;
}

namespace Render {

class PostEffects {
public:
    PostEffects() = default;
    ~PostEffects();
    PostEffects(const PostEffects&) = delete;
    PostEffects& operator=(const PostEffects&) = delete;

    bool Init();
    // True when the camera has an enabled effect; the camera's drawing then
    // goes to the offscreen target until End.
    bool Begin(const Engine::Camera& camera, int width, int height);
    // Draws the effects into the default framebuffer's viewport (x, y, w, h).
    void End(const Engine::Camera& camera, int x, int y, int w, int h);

private:
    void Resize(int width, int height);

    GlProgram blur_;
    unsigned vao_ = 0;
    unsigned frame_[2] = {0, 0}, color_[2] = {0, 0}, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace Render
