#pragma once
// An arrow or a spear in flight. It flies as a dynamic body with its collider
// off and looks ahead along its velocity each physics step; fast enough into
// a surface it sticks there (a kinematic child of what it hit, hurting it and
// twanging), otherwise it glances off. Projectiles clean up after themselves.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/RaycastHit.h"
#include "engine/util/AnimationCurve.h"
#include "base/math/Vector2.h"
#include "game/core/EntityEventHandler.h"
#include "game/core/SoundPlayer.h"
#include "game/player/SoundType.h"

namespace Engine {
class AudioSource;
class Collider;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Emberwild {

class ShaftedProjectile : public Engine::Component {
public:
    enum class State { Created, Flying, Stuck, Glanced };

    static constexpr int kMaxAlive = 100;
    static constexpr float kStuckLifetime = 60.0f; // seconds
    static constexpr float kLooseLifetime = 10.0f; // seconds, flying or glanced

    Engine::Ref<Engine::Transform> m_Model;
    Engine::Ref<Engine::Transform> m_Pivot;
    int m_Mask = ~0;
    float m_MaxDistance = 2.0f; // metres looked ahead per physics step, at least
    float m_LaunchSpeed = 50.0f;
    float m_MaxDamage = 100.0f;
    Engine::AnimationCurve m_DamageCurve{{{0.0f, 1.0f}, {0.8f, 0.5f}, {1.0f, 0.0f}}};
    float m_PenetrationThreeshold = 20.0f; // speed needed to stick
    float m_PenetrationOffset = 0.2f;
    Engine::Vector2 m_RandomRotation{};
    float m_TwangDuration = 1.0f;
    float m_TwangRange = 18.0f; // degrees
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_HitAudio;
    SoundPlayer m_TwangAudio;
    SoundType m_PenetrationType = SoundType::ArrowPenetration;
    Engine::Ref<Engine::Collider> m_Collider;
    Engine::Ref<Engine::Rigidbody> m_Rigidbody;

    void Launch(EntityEventHandler* entity);
    State CurrentState() const { return m_State; }
    EntityEventHandler* EntityThatLaunched() const { return m_EntityThatLaunched.Get(); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool LookAhead(Engine::RaycastHit& hit) const;
    bool IsLaunchers(const Engine::Collider& collider) const;
    void OnImpact(const Engine::RaycastHit& hit);
    void Stick(const Engine::RaycastHit& hit, float speed);
    void Hurt(const Engine::RaycastHit& hit, float speed);
    void IgnoreNearbyHitBoxes();
    Engine::Routine C_DoTwang();
    void KeepWithinLimit();

    Engine::Ref<EntityEventHandler> m_EntityThatLaunched;
    State m_State = State::Created;
    bool m_Done = false;
    bool m_Launched = false;
    float m_RemoveAt = 0.0f;
};

} // namespace Emberwild
