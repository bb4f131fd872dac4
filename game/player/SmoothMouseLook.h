/*
 * Holds the settings and running state of a mouse look whose Update turns raw angles into
 * averaged, clamped ones applied on top of the starting rotation.
 */
#pragma once
// A pointer-device look that averages its angles over the last frames.
#include <deque>

#include "engine/core/Component.h"
#include "base/math/Quaternion.h"

namespace Emberwild {

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class SmoothMouseLook : public Engine::Component {
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    // Limits in degrees, applied to the averaged angle and not to the running sum.
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float frameCounter = 20.0f; // frames averaged

    static float ClampAngle(float angle, float min, float max);

protected:
    void Start() override;
    void Update() override;

private:
    static float Average(std::deque<float>& list, float value, float frames);

    // Running sums of the scaled input, left unclamped; the lists below hold their recent values.
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    std::deque<float> rotArrayX;
    std::deque<float> rotArrayY;
    float rotAverageX = 0.0f;
    float rotAverageY = 0.0f;
    Engine::Quaternion originalRotation = Engine::Quaternion::Identity();
};

} // namespace Emberwild
