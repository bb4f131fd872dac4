/*
 * Builds shakes from fixed numbers through one helper, which creates the instance and then sets
 * its influences. Nothing here adds the shake to a camera: the caller passes it on, for example to
 * FPCameraController::Shake.
 */
#include "game/player/CameraShakePresets.h"

#include "game/player/ShakeInstance.h"

using Engine::Vector3;

namespace Emberwild {
namespace {

// The two vectors are factors per axis that the camera multiplies into the shake, so a zero keeps
// that axis still. HandheldCamera, with a zero position vector, only turns the camera.
std::shared_ptr<ShakeInstance> Make(float magnitude, float roughness, float fadeIn, float fadeOut, Vector3 pos,
                                    Vector3 rot) {
    auto shake = std::make_shared<ShakeInstance>(magnitude, roughness, fadeIn, fadeOut);
    shake->PositionInfluence = pos;
    shake->RotationInfluence = rot;
    return shake;
}

} // namespace

std::shared_ptr<ShakeInstance> CameraShakePresets::Bump() {
    return Make(2.5f, 4, 0.1f, 0.75f, {0.15f, 0.15f, 0.15f}, {1, 1, 1});
}
std::shared_ptr<ShakeInstance> CameraShakePresets::Explosion() {
    return Make(5, 10, 0, 1.5f, {0.25f, 0.25f, 0.25f}, {4, 1, 1});
}
std::shared_ptr<ShakeInstance> CameraShakePresets::Earthquake() {
    return Make(0.6f, 3.5f, 2, 10, {0.25f, 0.25f, 0.25f}, {1, 1, 4});
}
std::shared_ptr<ShakeInstance> CameraShakePresets::BadTrip() {
    return Make(10, 0.15f, 5, 10, {0, 0, 0.15f}, {2, 1, 4});
}
std::shared_ptr<ShakeInstance> CameraShakePresets::HandheldCamera() {
    return Make(1, 0.25f, 5, 10, {0, 0, 0}, {1, 0.5f, 0.5f});
}
std::shared_ptr<ShakeInstance> CameraShakePresets::Vibration() {
    return Make(0.4f, 20, 2, 2, {0, 0.15f, 0}, {1.25f, 0, 4});
}
std::shared_ptr<ShakeInstance> CameraShakePresets::RoughDriving() { return Make(1, 2, 1, 1, {0, 0, 0}, {1, 1, 1}); }

} // namespace Emberwild
