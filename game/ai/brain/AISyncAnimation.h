#pragma once
// The other devices' side of a creature's animator: the master's "RpcWalkAnim",
// "RpcRunAnim", "RpcEatAnim" (one bool) and "RpcAttackAnim" (none) set the
// copy's animator. Calls from anyone but the creature's owner are refused.
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "game/core/AIBehaviour.h"
#include "game/multiplayer/NetworkObject.h"
#include "net/client/RpcInfo.h"

namespace Emberwild::AI {

class AISyncAnimation : public AIBehaviour, public INetworkInstantiated {
public:
    Engine::Ref<Engine::Animator> animator;

    void RpcWalkAnim(bool state);
    void RpcRunAnim(bool state);
    void RpcEatAnim(bool state);
    void RpcAttackAnim();

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Start() override;

private:
    void Bind();
    void RegisterBool(const char* method, void (AISyncAnimation::*receiver)(bool));
    bool FromOwner(const char* method, const Net::RpcInfo& info) const;

    bool m_Bound = false;
};

} // namespace Emberwild::AI
