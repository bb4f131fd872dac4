#pragma once
// The room's side of a placed piece, on every piece template: who placed it
// (the user id the master gave it), its place under the map's holder of
// pieces on every client, and its end when its health runs out. Only the
// master places pieces: a piece any other client instantiated is refused
// and removed here, on every receiver.
#include <string>

#include "engine/core/Component.h"
#include "game/multiplayer/NetworkObject.h"

namespace Emberwild {
class EntityEventHandler;
}

namespace Emberwild::Building {

class PlacedPiece : public Engine::Component, public INetworkInstantiated {
public:
    const std::string& OwnerId() const { return m_OwnerId; }
    bool Refused() const { return m_Refused; }

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged_Health();

    std::string m_OwnerId;
    bool m_Refused = false;
    bool m_Listening = false;
};

} // namespace Emberwild::Building
