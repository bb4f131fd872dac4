#include "game/multiplayer/NetworkObject.h"

#include "game/multiplayer/NetworkService.h"

namespace Emberwild {

Net::NetworkView* NetworkObject::View() const {
    Net::NetworkClient* client = NetworkService::Client();
    return client && viewId != 0 ? client->View(viewId) : nullptr;
}

} // namespace Emberwild
