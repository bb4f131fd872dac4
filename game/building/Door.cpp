/*
 * Swings a door between two local rotations and keeps the clients in a room in step. Local use and
 * network messages both end in Toggle, which starts the Move routine, sets the cooldown and plays
 * the sound. Messages carry the state before the turn, because the receiver stores it and then
 * toggles.
 */
#include "game/building/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild::Building {

void Door::Awake() {
    if (!m_Model) m_Model = &transform();
}

void Door::OnInteract(PlayerEventHandler&) {
    // Toggle sets this time for remote turns too, so another player's use also delays the local
    // one.
    if (Time::time() <= m_NextTimeCanInteract) return;
    Toggle();
    Net::NetworkClient* client = NetworkService::Client();
    const NetworkObject* identity = Identity();
    // Opening here leaves m_Open true and sends false; the receiver stores false, and its Toggle
    // opens the door.
    if (client && identity && client->InRoom() && !client->OfflineMode())
        client->Rpc(identity->viewId, "InteractRPC", Net::RpcTarget::Others, {!m_Open});
}

void Door::Toggle() {
    StopRoutine(m_Movement);
    // The sound below and the message in OnInteract read m_Open after this call, so they count on
    // Move having set it already.
    m_Movement = StartRoutine(Move(!m_Open));
    m_NextTimeCanInteract = Time::time() + m_InteractionThreeshold;
    SoundPlayer& sound = m_Open ? m_DoorOpen : m_DoorClose;
    sound.PlayAtPosition(ItemSelectionMethod::RandomlyButExcludeLast, transform().position(), 1.0f);
}

Routine Door::Move(bool open) {
    if (m_Collider) m_Collider->SetEnabled(false);
    m_Open = open;
    const Quaternion target = Quaternion::Euler(open ? m_OpenRotation : m_ClosedRotation);
    if (m_Model && m_AnimationSpeed > 0.0f) {
        while (m_Model && Quaternion::Angle(m_Model->localRotation(), target) > 0.5f) {
            // Turns a share of what remains: at speed 1 and a 0.02 s frame, 90 degrees becomes
            // 88.2. The steps keep shrinking, so the loop ends within half a degree and the exact
            // target is set afterwards.
            m_Model->SetLocalRotation(
                Quaternion::Slerp(m_Model->localRotation(), target, Time::deltaTime() * m_AnimationSpeed));
            co_await NextFrame{};
        }
    }
    if (m_Model) m_Model->SetLocalRotation(target);
    if (m_Collider) m_Collider->SetEnabled(true);
}

void Door::OnNetworkInstantiate(const Net::InstantiationInfo& info) {
    Net::NetworkClient* client = NetworkService::Client();
    Net::NetworkView* view = client && !info.views.empty() ? client->View(info.views.front()) : nullptr;
    if (!view) return;
    Ref<Door> self = this;
    // The handlers can outlive the door, so they hold a Ref and test it before the call.
    view->RegisterRpc("AskStateRPC", [self](const Net::Values&, const Net::RpcInfo& rpc) {
        if (self) self->AskStateRPC(rpc);
    });
    view->RegisterRpc("InteractRPC", [self](const Net::Values& args, const Net::RpcInfo& rpc) {
        if (self) self->InteractRPC(args, rpc);
    });
    if (!info.isMine) client->RpcToPlayer(view->Id(), "AskStateRPC", info.owner);
}

void Door::AskStateRPC(const Net::RpcInfo& info) {
    Net::NetworkClient* client = NetworkService::Client();
    const NetworkObject* identity = Identity();
    if (!client || !identity || !identity->isMine) return;
    client->RpcToPlayer(identity->viewId, "InteractRPC", info.sender, {!m_Open});
}

void Door::InteractRPC(const Net::Values& args, const Net::RpcInfo& info) {
    const bool* open = args.size() == 1 ? args.front().Get<bool>() : nullptr;
    if (!open) {
        Log::Warning("[Door] - InteractRPC from actor " + std::to_string(info.sender) + " refused: not one bool");
        return;
    }
    m_Open = *open;
    Toggle();
}

} // namespace Emberwild::Building
