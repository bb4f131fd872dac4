/*
 * Keeps the rows in step with the room by discarding all of them and drawing them anew at start
 * and on each arrival or departure. A kick has two ends: KickPlayer runs on the master and sends
 * both the RPC and the service's kick, while KickRPC runs on the receiver, checks the sender and
 * leaves the room. Awake registers the RPC handler, OnEnable and OnDisable bracket the listening,
 * and OnDestroy releases the scene view.
 */
#include "game/multiplayer/gui/PlayersList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/core/MessageManager.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/PlayerEntry.h"

using namespace Engine;

namespace Emberwild {

void PlayersList::Awake() {
    Net::NetworkView* view = m_Client.SceneView(kViewId);
    if (!view) return;
    // The handler is stored in the view, so it captures a Ref and tests it rather than trusting a
    // raw pointer to this component.
    const Ref<PlayersList> self(this);
    view->RegisterRpc("KickRPC", [self](const Net::Values&, const Net::RpcInfo& info) {
        if (self) self->KickRPC(info);
    });
}

void PlayersList::OnEnable() { m_Client.Listen(this); }
void PlayersList::OnDisable() { m_Client.Stop(); }
void PlayersList::OnDestroy() { m_Client.ReleaseSceneView(); }

void PlayersList::UpdatePlayersList() {
    for (const Ref<PlayerEntry>& row : m_Rows) {
        if (!row) continue;
        row->gameObject().SetActive(false); // gone from the layout now, destroyed at the frame's end
        Object::Destroy(&row->gameObject());
    }
    m_Rows.clear();
    const Net::NetworkClient* client = NetworkService::Client();
    // The old rows are dropped before this test, so outside a room the list ends up empty.
    if (!client || !client->InRoom()) return;
    for (const Net::Player& player : client->Players()) DrawPlayerListEntry(player);
}

void PlayersList::DrawPlayerListEntry(const Net::Player& player) {
    if (!playerEntry || !playersListRoot) return;
    GameObject* object = GameObject::Instantiate(*playerEntry, &playersListRoot->transform(), false);
    object->SetActive(true);
    PlayerEntry* row = object->GetComponent<PlayerEntry>();
    if (!row) return;
    row->Populate(this, player);
    m_Rows.push_back(row);
}

std::vector<PlayerEntry*> PlayersList::Rows() const {
    std::vector<PlayerEntry*> rows;
    for (const Ref<PlayerEntry>& row : m_Rows)
        if (row) rows.push_back(row.Get());
    return rows;
}

void PlayersList::KickPlayer(const Net::Player& player) {
    Net::NetworkClient* client = NetworkService::Client();
    // The row's button was shown or hidden when the row was drawn, and this method is public, so
    // the master role and the target are tested again at the moment of the kick.
    if (!client || !client->IsMasterClient() || player.actor == client->LocalActor()) return;
    // The RPC goes out first, while the player is still in the room to receive it; the next call
    // removes that player.
    client->RpcToPlayer(kViewId, "KickRPC", player.actor);
    client->KickPlayer(player.actor);
    if (chatManager)
        chatManager->DisplayMessage("<color=#FF4040>" + RichText::Escape(player.nickname) + "</color> was kicked",
                                    ChatManager::kServerTag, "", "", false);
}

void PlayersList::KickRPC(const Net::RpcInfo& info) {
    Net::NetworkClient* client = NetworkService::Client();
    // Only the current master is obeyed. With actor 1 as master, actor 2 leaves on a call from 1
    // but logs and drops one from 3; actor 1 also drops a call from itself.
    if (!client || info.sender != client->MasterActor() || info.sender == client->LocalActor()) {
        Log::Warning("[PlayersList] - KickRPC from actor " + std::to_string(info.sender) +
                     " dropped: only the room's master kicks, and never itself");
        return;
    }
    MessageManager::Show("INFORMATION", "You were kicked from the server");
    client->LeaveRoom();
}

} // namespace Emberwild
