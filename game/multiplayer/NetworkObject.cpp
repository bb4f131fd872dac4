/*
 * Works out which client decides the state of a view, looking the view and the master up on each
 * call, so the answer follows a change of master.
 */
#include "game/multiplayer/NetworkObject.h"

#include "game/multiplayer/NetworkService.h"

namespace Emberwild {

Net::NetworkView* NetworkObject::View() const {
    Net::NetworkClient* client = NetworkService::Client();
    // View id 0 means the object was never networked, so the client is not asked.
    return client && viewId != 0 ? client->View(viewId) : nullptr;
}

bool NetworkObject::HasAuthority() const {
    const Net::NetworkView* view = View();
    return !view || IsAuthority(*view);
}

Net::ActorNumber AuthorityOf(const Net::NetworkView& view) {
    if (view.Owner() != Net::kNoActor) return view.Owner();
    const Net::NetworkClient* client = NetworkService::Client();
    return client ? client->MasterActor() : Net::kNoActor;
}

bool IsAuthority(const Net::NetworkView& view) {
    // An owned view is decided by its owner alone; being master gives no say over it.
    if (view.Owner() != Net::kNoActor) return view.IsMine();
    const Net::NetworkClient* client = NetworkService::Client();
    return client && client->IsMasterClient();
}

} // namespace Emberwild
