/*
 * Gives the rest of the game one shared camera component to hand shakes to, reached through a
 * static reference instead of a passed pointer. A caller can supply a finished ShakeInstance, as
 * GenericShake does, or give magnitude, roughness and fade times and get the instance back.
 * Accepted shakes sit in one list of shared pointers, and the offsets from shakes are kept apart
 * from the bob's, so each can be read separately.
 */
#pragma once
// The first-person camera's head bob and shakes (hurt, hard landing, and
// any other caller's). It owns its camera's local pose after every frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/GenericShake.h"
#include "game/player/TrigonometricBob.h"
#include "game/player/WeaponShake.h"

namespace Emberwild {

class PlayerEventHandler;
class HealthEventData;
class ShakeInstance;

class FPCameraController : public Engine::Component {
public:
    // The result can be null, so test it before use, as GenericShake::Shake does.
    static FPCameraController* Instance() { return s_Instance.Get(); }

    Engine::Vector3 m_DefaultPosInfluence{0.15f, 0.15f, 0.15f};
    Engine::Vector3 m_DefaultRotInfluence{1.0f, 1.0f, 1.0f};
    Engine::Ref<PlayerEventHandler> m_Player;
    TrigonometricBob m_WalkHeadbob;
    TrigonometricBob m_RunHeadbob;
    GenericShake m_DamageShake;
    WeaponShake m_LandShake;
    float m_LandThreeshold = 3.0f;

    void Shake(std::shared_ptr<ShakeInstance> shake);
    std::shared_ptr<ShakeInstance> ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    std::shared_ptr<ShakeInstance> ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                                             Engine::Vector3 posInfluence, Engine::Vector3 rotInfluence);
    // Unlike ShakeOnce this takes no fade-out time; the returned pointer is the caller's handle on
    // the running shake.
    std::shared_ptr<ShakeInstance> StartShake(float magnitude, float roughness, float fadeInTime);
    std::shared_ptr<ShakeInstance> StartShake(float magnitude, float roughness, float fadeInTime,
                                              Engine::Vector3 posInfluence, Engine::Vector3 rotInfluence);

    std::size_t shakeCount() const { return m_ShakeInstances.size(); }
    Engine::Vector3 positionAddShake() const { return m_PositionAddShake; }
    Engine::Vector3 positionAddBob() const { return m_PositionAddBob; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnHealthChanged(const HealthEventData& data);
    void OnLand(float landSpeed);

    // Being inline, this is one object for the whole program and needs no definition in a source
    // file.
    static inline Engine::Ref<FPCameraController> s_Instance;
    Engine::Vector3 m_PositionAddShake;
    Engine::Vector3 m_RotationAddShake;
    Engine::Vector3 m_PositionAddBob;
    std::vector<std::shared_ptr<ShakeInstance>> m_ShakeInstances;
};

} // namespace Emberwild
