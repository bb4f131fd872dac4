/*
 * Remembers one listener and one made view so that Stop and ReleaseSceneView can be called
 * repeatedly, or with nothing taken, without effect.
 */
#include "game/multiplayer/ClientSubscription.h"

#include "game/multiplayer/NetworkService.h"

namespace Emberwild {

void ClientSubscription::Listen(Net::ClientListener* listener) {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client || m_Listener) return;
    client->AddListener(listener);
    m_Listener = listener;
}

void ClientSubscription::Stop() {
    if (Net::NetworkClient* client = NetworkService::Client(); client && m_Listener) client->RemoveListener(m_Listener);
    m_Listener = nullptr;
}

Net::NetworkView* ClientSubscription::SceneView(Net::ViewId id) {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return nullptr;
    // A view found here is not recorded, so ReleaseSceneView leaves it in place.
    if (Net::NetworkView* view = client->View(id)) return view;
    Net::NetworkView* made = client->AddSceneView(id);
    // Just one id is remembered; making a second view would lose track of the first.
    if (made) m_MadeView = id;
    return made;
}

void ClientSubscription::ReleaseSceneView() {
    if (Net::NetworkClient* client = NetworkService::Client(); client && m_MadeView != 0)
        client->RemoveSceneView(m_MadeView);
    m_MadeView = 0;
}

} // namespace Emberwild
