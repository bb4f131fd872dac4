/*
 * Admits a networked piece only when the master created it, records its owner and files it under
 * the shared parent. From Start on it follows the health of its entity hub, and the master's
 * client destroys the piece over the network once that health is gone.
 */
#include "game/building/PlacedPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/building/BuildingHelpers.h"
#include "game/core/EntityEventHandler.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild::Building {

void PlacedPiece::OnNetworkInstantiate(const Net::InstantiationInfo& info) {
    Net::NetworkClient* client = NetworkService::Client();
    if (client && info.owner != client->MasterActor()) {
        Log::Warning("[BuildingHelpers] - " + info.path + " from actor " + std::to_string(info.owner) +
                     " refused: only the master places pieces");
        // Destroy removes only this client's object; the flag lets other code recognise the
        // refused piece meanwhile.
        m_Refused = true;
        Object::Destroy(&gameObject());
        return;
    }
    // The owner id is the first data value; without data, or with another type there, it stays
    // empty.
    if (!info.data.empty())
        if (const std::string* owner = info.data.front().Get<std::string>()) m_OwnerId = *owner;
    if (BuildingHelpers* helpers = BuildingHelpers::Current())
        if (helpers->buildingsParent) transform().SetParent(helpers->buildingsParent.Get(), true);
}

void PlacedPiece::Start() {
    if (EntityEventHandler* hub = GetComponent<EntityEventHandler>()) {
        hub->Health.AddChangeListener({this, &PlacedPiece::OnChanged_Health});
        m_Listening = true;
    }
}

void PlacedPiece::OnDestroy() {
    // A piece destroyed before Start never subscribed, so there is nothing to remove.
    if (!m_Listening) return;
    if (EntityEventHandler* hub = GetComponent<EntityEventHandler>())
        hub->Health.RemoveChangeListener({this, &PlacedPiece::OnChanged_Health});
}

// The master owns the piece's view, so its network destroy removes it everywhere.
void PlacedPiece::OnChanged_Health() {
    const EntityEventHandler* hub = GetComponent<EntityEventHandler>();
    Net::NetworkClient* client = NetworkService::Client();
    if (!hub || hub->Health.Get() > 0.0f || !client || !client->IsMasterClient()) return;
    if (const NetworkObject* identity = GetComponent<NetworkObject>()) client->Destroy(identity->viewId);
}

} // namespace Emberwild::Building
