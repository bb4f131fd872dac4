/*
 * Keeps peers in step about which numbered scene objects are gone. Open finds or adds the scene
 * view and registers the call on it; Close takes both back. Send and Receive share m_Handled, so
 * an index counts once whichever side comes first. Receive runs the handler, while Send leaves the
 * local work to its caller and reports by its result whether the index was new.
 */
#include "game/world/DestroyChannel.h"

#include "engine/core/Log.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild {

void DestroyChannel::Open(Net::ViewId view, std::string owner, std::size_t size, Handler handler) {
    m_View = view;
    m_Owner = std::move(owner);
    m_Size = size;
    m_Handler = std::move(handler);
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return;
    Net::NetworkView* scene = client->View(view);
    if (!scene) {
        // Remembered so that Close removes the view just when this channel added it.
        scene = client->AddSceneView(view);
        m_Added = scene != nullptr;
    }
    if (!scene) return;
    // The callback holds this, so the channel must stay at its address until Close unregisters it.
    scene->RegisterRpc("DestroyRPC", [this](const Net::Values& args, const Net::RpcInfo& info) {
        const std::int32_t* index = args.size() == 1 ? args[0].Get<std::int32_t>() : nullptr;
        if (!index) {
            Engine::Log::Warning("[" + m_Owner + "] - DestroyRPC from actor " + std::to_string(info.sender) +
                                 " ignored: expected one int");
            return;
        }
        Receive(*index);
    });
}

void DestroyChannel::Close() {
    Net::NetworkClient* client = NetworkService::Client();
    if (client && m_View != 0) {
        if (Net::NetworkView* scene = client->View(m_View)) scene->UnregisterRpc("DestroyRPC");
        if (m_Added) client->RemoveSceneView(m_View);
    }
    m_Added = false;
    m_Handler = nullptr;
}

void DestroyChannel::Receive(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Size) {
        Engine::Log::Warning("[" + m_Owner + "] - DestroyRPC ignored: index " + std::to_string(index) +
                             " is outside 0.." + std::to_string(m_Size));
        return;
    }
    if (!m_Handled.insert(index).second) return; // a repeat
    if (m_Handler) m_Handler(index);
}

bool DestroyChannel::Send(int index) {
    // The index is recorded even when offline or outside a room; nothing is sent then, but the
    // result is still true.
    if (!m_Handled.insert(index).second) return false;
    Net::NetworkClient* client = NetworkService::Client();
    if (client && client->InRoom() && !client->OfflineMode() && client->View(m_View))
        client->Rpc(m_View, "DestroyRPC", Net::RpcTarget::OthersBuffered, {Net::Value(std::int32_t{index})});
    return true;
}

} // namespace Emberwild
