#pragma once
// The third-person weapon of a player as the other clients see it. The
// owner's equipment calls EquipWeapon, SetAim and FireAnim (and the effect
// senders on hits), which go to every other client; there the receivers
// drive the body's animator and the weapon models. ChangeWeapon shows the
// model in hand when the animator enters its weapon-changing state.
//
// Received calls are checked: only from the player's owner, weapon and
// surface indexes within -1..count-1, finite points and rotations within
// kMaxEffectDistance of the player, at most kMaxEffectsPerSecond effects.
#include <deque>
#include <string>
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/WeaponBase.h"

namespace Engine {
class Animator;
}

namespace Emberwild {

class SurfaceData;

class PlayerWeapon : public Engine::Component, public INetworkInstantiated {
public:
    enum class Effect { Bullet, Hit, Chop };
    static constexpr float kMaxEffectDistance = 200.0f; // metres from the player
    static constexpr int kMaxEffectsPerSecond = 30;

    std::vector<Engine::Ref<WeaponBase>> weapons;
    Engine::Ref<Engine::Animator> animator;
    int WeaponID = -1; // index into weapons; -1 = empty hands
    bool Aim = false;

    void EquipWeapon(int i);
    void EquipWeaponRPC(int i);
    void ChangeWeapon();
    void FireAnim();
    void FireAnimRPC();
    void SetAim(bool enable);
    void SetAimRPC(bool enable);
    // The owner's weapons report a hit's effect to the others.
    void SendEffect(Effect effect, Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex);
    void BulletFxRPC(Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex);
    void HitFxRPC(Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex);
    void ChopFxRPC(Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex);

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Start() override;

private:
    Net::NetworkView* View() const;
    void Send(const char* method, Net::Values args);
    void Bind();
    void BindEffect(Net::NetworkView& view, const char* method, Effect effect);
    bool FromOwner(const char* method, const Net::RpcInfo& info) const;
    bool WithinBudget(const char* method, const Net::RpcInfo& info);
    void ShowEffect(Effect effect, Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex);

    bool m_Bound = false;
    std::deque<float> m_RecentEffects; // arrival times, seconds of real time
};

} // namespace Emberwild
