/*
 * Turns the transform from mouse movement, smoothed by a running average. Each Update adds the
 * axis input to raw angles, averages and clamps them, and rebuilds the rotation from the one saved
 * in Start, so no frame builds on the rotation of the last.
 */
#include "game/player/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace Emberwild {

// The remainder keeps its sign and is taken before the limits: with -60 and 60, 370 gives 10 and
// -75 gives -60.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::Start() {
    // The body must not spin on its own; the look turns it.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetMaxAngularVelocity(0.0f);
    originalRotation = transform().localRotation();
}

float SmoothMouseLook::Average(std::deque<float>& list, float value, float frames) {
    list.push_back(value);
    // A frames value of 1 or less removes even the value just added, hence the empty test before
    // the division.
    if (static_cast<float>(list.size()) >= frames) list.pop_front();
    return list.empty() ? 0.0f : std::accumulate(list.begin(), list.end(), 0.0f) / static_cast<float>(list.size());
}

void SmoothMouseLook::Update() {
    const Input* input = InputSystem::Current();
    if (!input) return;
    Quaternion rotation = originalRotation;
    // An axis is skipped only when the other is chosen alone, so MouseXAndY runs both blocks.
    if (axes != RotationAxes::MouseY) {
        rotationX += input->GetAxis("Mouse X") * sensitivityX;
        rotAverageX = ClampAngle(Average(rotArrayX, rotationX, frameCounter), minimumX, maximumX);
        rotation = rotation * Quaternion::AngleAxis(rotAverageX, Vector3::Up());
    }
    if (axes != RotationAxes::MouseX) {
        rotationY += input->GetAxis("Mouse Y") * sensitivityY;
        rotAverageY = ClampAngle(Average(rotArrayY, rotationY, frameCounter), minimumY, maximumY);
        rotation = rotation * Quaternion::AngleAxis(rotAverageY, Vector3::Left());
    }
    transform().SetLocalRotation(rotation);
}

} // namespace Emberwild
