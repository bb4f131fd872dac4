/*
 * Holds aiming back during the cooldown and launches projectiles from the hand towards the point
 * under the view's centre. Derived weapons supply the cooldown time and decide when to call
 * Launch.
 */
#include "game/player/fp/FPProjectileWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/ShaftedProjectile.h"

namespace Emberwild {

void FPProjectileWeapon::Start() {
    PlayerEventHandler* hub = Player();
    if (m_Registered || !hub) return;
    hub->Aim.AddStartTryer(BindTo<bool()>(this, &FPProjectileWeapon::OnTryStart_Aim));
    m_Registered = true;
}

// The hub's aim is shared, so a weapon that is not drawn must agree, or its cooldown would block
// the one in hand.
bool FPProjectileWeapon::OnTryStart_Aim() { return !IsEnabled || Engine::Time::time() > NextTimeCanUse(); }

void FPProjectileWeapon::Launch(Engine::Camera& camera, const std::string& path, const std::string& missing) {
    if (path.empty()) {
        Engine::Log::Warning(missing);
        return;
    }
    const Engine::Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
    Engine::RaycastHit hit;
    // When the ray meets nothing, the aim point lies m_MaxDistance along it, 50 m by default.
    const Engine::Vector3 target = Engine::Physics::Raycast(ray.origin, ray.direction, hit, m_MaxDistance, m_Mask,
                                                            Engine::QueryTriggerInteraction::Ignore)
                                       ? hit.point
                                       : ray.origin + ray.direction * m_MaxDistance;
    const Engine::Vector3 start = transform().position() + transform().TransformVector(m_SpawnOffset);
    const Engine::Vector3 towards = target - start;
    // A target within about 0.1 mm of the spawn point gives no usable direction, so the view's
    // direction stands in.
    const Engine::Quaternion rotation = towards.SqrMagnitude() > 1e-8f
                                            ? Engine::Quaternion::LookRotation(towards)
                                            : Engine::Quaternion::LookRotation(ray.direction);
    Engine::GameObject* object = Engine::Templates::Instantiate(path, start, rotation);
    ShaftedProjectile* projectile = object ? object->GetComponent<ShaftedProjectile>() : nullptr;
    if (!projectile) {
        Engine::Log::Warning("The template '" + path + "' is not a projectile.");
        if (object) Engine::Object::Destroy(object);
        return;
    }
    projectile->Launch(Player());
    // Comes last, so a launch that failed above costs no wear.
    Wear();
}

} // namespace Emberwild
