/*
 * Registers four remote calls on the creature's network view and turns each accepted one into an
 * animator change. Start and OnNetworkInstantiate both lead to Bind, so registration happens in
 * whichever of them first finds a view, and m_Bound keeps it from happening twice. An incoming
 * call must pass the sender check in FromOwner and then the argument check before its receiver
 * runs.
 */
#include "game/ai/brain/AISyncAnimation.h"

#include "engine/core/GameObject.h"
#include "game/multiplayer/RpcArgs.h"

namespace Emberwild::AI {

void AISyncAnimation::RpcWalkAnim(bool state) {
    if (animator) animator->SetBool("Walk", state);
}
void AISyncAnimation::RpcRunAnim(bool state) {
    if (animator) animator->SetBool("Run", state);
}
void AISyncAnimation::RpcEatAnim(bool state) {
    if (animator) animator->SetBool("Eat", state);
}
void AISyncAnimation::RpcAttackAnim() {
    if (animator) animator->SetTrigger("Attack");
}

void AISyncAnimation::Start() {
    // An animator assigned beforehand is kept; the search only fills an empty reference.
    if (!animator) animator = GetComponentInChildren<Engine::Animator>(true);
    Bind();
}

void AISyncAnimation::OnNetworkInstantiate(const Net::InstantiationInfo&) { Bind(); }

bool AISyncAnimation::FromOwner(const char* method, const Net::RpcInfo& info) const {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    const Net::NetworkView* view = identity ? identity->View() : nullptr;
    // Without a NetworkObject or a view there is no authority to compare the sender with, so the
    // call is refused.
    if (view && info.sender == AuthorityOf(*view)) return true;
    RefuseRpc(method, info, "only the creature's owner animates it");
    return false;
}

void AISyncAnimation::RegisterBool(const char* method, void (AISyncAnimation::*receiver)(bool)) {
    NetworkObject* identity = GetComponent<NetworkObject>();
    // The handler captures a Ref and tests it on each call, because a call may arrive when this
    // component no longer exists.
    const Engine::Ref<AISyncAnimation> self(this);
    identity->View()->RegisterRpc(method, [self, method, receiver](const Net::Values& args, const Net::RpcInfo& info) {
        if (!self || !self->FromOwner(method, info)) return;
        const auto read = ReadRpcArgs<bool>(args);
        if (!read) return void(RefuseRpc(method, info, "expected one bool"));
        (self.Get()->*receiver)(std::get<0>(*read));
    });
}

void AISyncAnimation::Bind() {
    NetworkObject* identity = GetComponent<NetworkObject>();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    // m_Bound stays false while there is no view, so a later call can try again. RegisterBool
    // depends on this check, as it uses the view untested.
    if (!view || m_Bound) return;
    m_Bound = true;
    RegisterBool("RpcWalkAnim", &AISyncAnimation::RpcWalkAnim);
    RegisterBool("RpcRunAnim", &AISyncAnimation::RpcRunAnim);
    RegisterBool("RpcEatAnim", &AISyncAnimation::RpcEatAnim);
    const Engine::Ref<AISyncAnimation> self(this);
    view->RegisterRpc("RpcAttackAnim", [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (!self || !self->FromOwner("RpcAttackAnim", info)) return;
        if (!args.empty()) return void(RefuseRpc("RpcAttackAnim", info, "expected no arguments"));
        self->RpcAttackAnim();
    });
}

} // namespace Emberwild::AI
