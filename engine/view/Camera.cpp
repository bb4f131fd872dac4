/*
 * Picks the enabled cameras and their draw order, and converts points between world, viewport and
 * screen pixels. The geometry is worked out afresh on each call from the transform, the public
 * fields and the current screen size, so a change to any of them shows at once. PixelRect sits
 * beneath it all: the aspect ratio, and through it the projection, and both viewport conversions
 * use its rectangle. A world point goes out through view matrix, projection and viewport; the ray
 * functions and ScreenToWorldPoint run that path backwards.
 */
#include "engine/view/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/view/Screen.h"

namespace Engine {

// A tagged camera wins as soon as it is met, while the first enabled one is held as the fallback.
// The result is null when no camera is enabled.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* camera : GameObject::FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllInDrawOrder() { return InDrawOrder(GameObject::FindObjectsOfType<Camera>()); }

std::vector<Camera*> Camera::InDrawOrder(std::vector<Camera*> cameras) {
    std::erase_if(cameras, [](const Camera* camera) { return !camera->isActiveAndEnabled(); });
    // Stable: cameras of equal depth keep their creation order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::PixelRect(float& x, float& y, float& width, float& height) const {
    const Vector2 screen = Screen::size();
    x = rect.x * screen.x;
    y = rect.y * screen.y;
    // At least one pixel each way: aspect() divides by the height and ScreenToViewport by both, so
    // an empty rect or screen must not yield zero.
    width = std::max(1.0f, rect.width * screen.x);
    height = std::max(1.0f, rect.height * screen.y);
}

float Camera::aspect() const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return w / h;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The rightmost factor acts first: the eye moves to the origin, then the camera's turn is
    // undone. The object's scale plays no part.
    return Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::projectionMatrix() const {
    // A near plane at or behind the eye, or a far plane before it, would
    // divide by zero or flip the depth test; keep them usable.
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    const float farPlane = std::max(farClipPlane, nearPlane + 0.001f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return Matrix4x4::Perspective(fov, aspect(), nearPlane, farPlane);
}

Vector3 Camera::ViewportToScreen(Vector3 v) const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return {x + v.x * w, y + v.y * h, v.z};
}

Vector3 Camera::ScreenToViewport(Vector3 s) const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return {(s.x - x) / w, (s.y - y) / h, s.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // Points behind the camera mirror through the eye; callers check z < 0.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. The z returned is the view-space distance, which
    // ScreenToWorldPoint needs to reverse the trip.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreen(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Matrix4x4 inverse = (projectionMatrix() * worldToCameraMatrix()).Inverse();
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    const Vector3 nearPoint = inverse.MultiplyPoint({ndcX, ndcY, -1.0f});
    const Vector3 farPoint = inverse.MultiplyPoint({ndcX, ndcY, 1.0f});
    // The ray starts at the point unprojected from depth -1, not at the camera's own position.
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 v = ScreenToViewport({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 v = ScreenToViewport(screen);
    const Matrix4x4 projection = projectionMatrix();
    // View-space point at depth z whose projection lands on the viewport point.
    const float viewX = (v.x * 2.0f - 1.0f) * screen.z / projection.at(0, 0);
    // With a 90 degree field of view the divisor is 1, so viewport y 0.75 at 10 metres gives 0.5 *
    // 10 = 5 metres up.
    const float viewY = (v.y * 2.0f - 1.0f) * screen.z / projection.at(1, 1);
    const Transform& t = transform();
    return t.position() + t.rotation() * Vector3(viewX, viewY, screen.z);
}

} // namespace Engine
