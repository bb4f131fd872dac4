#include "game/world/Lamp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/multiplayer/NetworkService.h"
#include "game/world/TimeOfDay.h"

namespace Emberwild {
namespace {

const char* kNoLight = "No Light component assigned to this Lamp!";

bool IsNight() {
    const TimeOfDay* clock = TimeOfDay::Instance();
    return clock && clock->State.Is(TimeOfDayState::Night);
}

} // namespace

Lamp::Lamp(const Lamp& o)
    : InteractableObject(o),
      m_Mode(o.m_Mode),
      m_Light(o.m_Light),
      m_AudioSource(o.m_AudioSource),
      m_ToggleAudio(o.m_ToggleAudio) {}

void Lamp::Start() {
    if (m_Mode != Mode::Manual)
        if (TimeOfDay* clock = TimeOfDay::Instance()) {
            clock->State.AddChangeListener(BindTo<void()>(this, &Lamp::On_TimeOfDayChanged));
            m_ListensToClock = true;
        }
    // A lamp that already heard its owner's state keeps it.
    if (!m_Applied) On_TimeOfDayChanged();
}

void Lamp::OnDestroy() {
    if (!m_ListensToClock) return;
    if (TimeOfDay* clock = TimeOfDay::Instance())
        clock->State.RemoveChangeListener(BindTo<void()>(this, &Lamp::On_TimeOfDayChanged));
}

void Lamp::On_TimeOfDayChanged() {
    if (!m_Light) {
        Engine::Log::Error(kNoLight);
        return;
    }
    Switch(IsNight(), !m_Applied);
}

void Lamp::Switch(bool on, bool quiet) {
    m_Applied = true;
    m_Light->SetEnabled(on);
    if (!quiet) m_ToggleAudio.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
}

void Lamp::OnInteract(PlayerEventHandler&) {
    if (!m_Light) {
        Engine::Log::Error(kNoLight);
        return;
    }
    Switch(!State(), false);
    const NetworkObject* identity = GetComponent<NetworkObject>();
    Net::NetworkClient* client = NetworkService::Client();
    if (identity && identity->View() && client && client->InRoom())
        client->Rpc(identity->viewId, "InteractRPC", Net::RpcTarget::Others, {Net::Value(State())});
}

std::string Lamp::InteractionPrompt() const {
    return std::string("Turn ") + (State() ? "<color=red>OFF</color>" : "<color=yellow>ON</color>");
}

void Lamp::OnNetworkInstantiate(const Net::InstantiationInfo& info) {
    BindRpcs();
    const NetworkObject* identity = GetComponent<NetworkObject>();
    Net::NetworkClient* client = NetworkService::Client();
    if (!info.isMine && identity && client) client->RpcToPlayer(identity->viewId, "AskStateRPC", info.owner);
}

// Only the lamp's owner answers a question about its state; an answer or a
// switch carries exactly one bool.
void Lamp::BindRpcs() {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view) return;
    const Engine::Ref<Lamp> self(this);
    view->RegisterRpc("InteractRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        const bool* on = args.size() == 1 ? args[0].Get<bool>() : nullptr;
        if (!self || !self->m_Light) return;
        if (!on) {
            Engine::Log::Warning("[Lamp] - InteractRPC from actor " + std::to_string(info.sender) +
                                 " ignored: expected one bool");
            return;
        }
        self->Switch(*on, false);
    });
    view->RegisterRpc("AskStateRPC", [self](const Net::Values&, const Net::RpcInfo& info) {
        const NetworkObject* me = self ? self->GetComponent<NetworkObject>() : nullptr;
        Net::NetworkClient* client = NetworkService::Client();
        if (!me || !me->isMine || !client) return;
        client->RpcToPlayer(me->viewId, "InteractRPC", info.sender, {Net::Value(self->State())});
    });
}

} // namespace Emberwild
