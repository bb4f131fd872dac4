/*
 * Sums the running shakes and the head bob after each frame's updates and writes the result to the
 * camera's local transform. ShakeOnce and StartShake build an instance, hand it to Shake for the
 * shared list and return it, while LateUpdate advances the list and removes finished entries. Hub
 * events for health and landing set off two separate shakes of their own.
 */
#include "game/player/FPCameraController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "base/math/Quaternion.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/HealthEventData.h"
#include "game/core/PlayerEventHandler.h"
#include "game/player/ShakeInstance.h"

using namespace Engine;

namespace Emberwild {

void FPCameraController::Awake() { s_Instance = this; }

void FPCameraController::OnDestroy() {
    // Clears the pointer only if it still names this camera, so a newer one that has replaced it
    // stays registered.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void FPCameraController::Start() {
    if (!m_Player) m_Player = GetComponentInParent<PlayerEventHandler>(true);
    PlayerEventHandler* hub = m_Player.Get();
    if (!hub) return;
    hub->ChangeHealth.AddListener(BindTo<void(const HealthEventData&)>(this, &FPCameraController::OnHealthChanged));
    hub->Land.AddListener(BindTo<void(float)>(this, &FPCameraController::OnLand));
}

void FPCameraController::OnHealthChanged(const HealthEventData& data) {
    // Only a loss of more than 8 shakes the camera, with a strength in hundredths: losing 25 gives
    // 0.25.
    if (data.Delta < -8.0f) m_DamageShake.Shake(std::fabs(data.Delta / 100.0f));
}

void FPCameraController::OnLand(float landSpeed) {
    if (landSpeed > m_LandThreeshold) m_LandShake.Shake();
}

// A null shake is ignored; otherwise the list shares ownership with whoever else holds the
// pointer.
void FPCameraController::Shake(std::shared_ptr<ShakeInstance> shake) {
    if (shake) m_ShakeInstances.push_back(std::move(shake));
}

std::shared_ptr<ShakeInstance> FPCameraController::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                             float fadeOutTime) {
    return ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, m_DefaultPosInfluence, m_DefaultRotInfluence);
}

std::shared_ptr<ShakeInstance> FPCameraController::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                             float fadeOutTime, Vector3 posInfluence,
                                                             Vector3 rotInfluence) {
    auto shake = std::make_shared<ShakeInstance>(magnitude, roughness, fadeInTime, fadeOutTime);
    shake->PositionInfluence = posInfluence;
    shake->RotationInfluence = rotInfluence;
    Shake(shake);
    return shake;
}

std::shared_ptr<ShakeInstance> FPCameraController::StartShake(float magnitude, float roughness, float fadeInTime) {
    return StartShake(magnitude, roughness, fadeInTime, m_DefaultPosInfluence, m_DefaultRotInfluence);
}

std::shared_ptr<ShakeInstance> FPCameraController::StartShake(float magnitude, float roughness, float fadeInTime,
                                                              Vector3 posInfluence, Vector3 rotInfluence) {
    // Created without fade times and then told to fade in; the returned pointer is the caller's
    // handle on the same shake the list runs.
    auto shake = std::make_shared<ShakeInstance>(magnitude, roughness);
    shake->PositionInfluence = posInfluence;
    shake->RotationInfluence = rotInfluence;
    shake->StartFadeIn(fadeInTime);
    Shake(shake);
    return shake;
}

void FPCameraController::LateUpdate() {
    // Both sums start again from zero, so a shake that has ended leaves no offset behind.
    m_PositionAddShake = Vector3::Zero();
    m_RotationAddShake = Vector3::Zero();
    for (std::size_t i = 0; i < m_ShakeInstances.size();) {
        ShakeInstance& shake = *m_ShakeInstances[i];
        if (shake.sustained() || shake.NormalizedFadeTime() > 0.0f) {
            m_PositionAddShake += Vector3::Scale(shake.UpdateShake(), shake.PositionInfluence);
            m_RotationAddShake += Vector3::Scale(shake.UpdateShake(), shake.RotationInfluence);
        } else if (shake.DeleteOnInactive) {
            // The next shake slides into this index, so it is not advanced. An inactive shake
            // without DeleteOnInactive stays in the list and is looked at again next frame.
            m_ShakeInstances.erase(m_ShakeInstances.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    const PlayerEventHandler* hub = m_Player.Get();
    const float dt = Time::deltaTime();
    const float speed = hub ? hub->Velocity.Get().Magnitude() : 0.0f;
    // Both bobs are evaluated each frame and added, so when walking turns into running, what the
    // walk's Cooldown returns still counts beside the new bob.
    const Vector3 walk = hub && hub->Walk.Active() ? m_WalkHeadbob.CalculateBob(speed, dt) : m_WalkHeadbob.Cooldown(dt);
    const Vector3 run = hub && hub->Run.Active() ? m_RunHeadbob.CalculateBob(speed, dt) : m_RunHeadbob.Cooldown(dt);
    m_PositionAddBob = walk + run;
    // These set the local position and rotation outright, so a resting offset or a look rotation
    // has to sit on a parent; one set on this transform would be overwritten.
    transform().SetLocalPosition(m_PositionAddShake + m_PositionAddBob);
    transform().SetLocalRotation(Quaternion::Euler(m_RotationAddShake));
}

} // namespace Emberwild
