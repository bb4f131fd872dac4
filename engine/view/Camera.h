#pragma once
// A view into the scene. Cameras draw in ascending `depth`: a first-person
// camera with a higher depth and clearFlags DepthOnly draws the held items
// over the world without them ever cutting into walls. Screen points are in
// pixels with the origin at the bottom-left; their z is the distance in
// front of the camera in metres.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Ray.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"

namespace Engine {

// Part of the screen a camera draws to, in 0..1 of the screen.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera final : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60.0f;    // degrees, vertical
    float nearClipPlane = 0.3f;   // metres
    float farClipPlane = 1000.0f; // metres
    float depth = 0.0f;           // draw order: higher draws later, over lower
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu; // bit per object layer
    ViewportRect rect;

    // The enabled camera tagged "MainCamera", else the first enabled one.
    static Camera* main();
    // Every enabled camera of the current world, in drawing order.
    static std::vector<Camera*> AllInDrawOrder();
    // The enabled ones of `candidates` (kept in creation order), in drawing order.
    static std::vector<Camera*> InDrawOrder(std::vector<Camera*> candidates);

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
    // The viewport in pixels of the current Screen: x, y, width, height.
    void PixelRect(float& x, float& y, float& width, float& height) const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const; // x, y in 0..1 of the viewport
    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: metres in front
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

private:
    Vector3 ViewportToScreen(Vector3 viewport) const;
    Vector3 ScreenToViewport(Vector3 screen) const;
};

} // namespace Engine
