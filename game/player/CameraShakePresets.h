/*
 * Offers named shakes as static calls that return shared pointers, so a caller can keep hold of a
 * shake that a camera's list also owns.
 */
#pragma once
// Ready-made shakes; each call returns a new instance.
#include <memory>

namespace Emberwild {

class ShakeInstance;

class CameraShakePresets {
public:
    static std::shared_ptr<ShakeInstance> Bump();
    static std::shared_ptr<ShakeInstance> Explosion();
    static std::shared_ptr<ShakeInstance> Earthquake();
    static std::shared_ptr<ShakeInstance> BadTrip();
    static std::shared_ptr<ShakeInstance> HandheldCamera();
    static std::shared_ptr<ShakeInstance> Vibration();
    static std::shared_ptr<ShakeInstance> RoughDriving();
};

} // namespace Emberwild
