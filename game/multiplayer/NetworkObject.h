#pragma once
// The networked identity of a scene object: its root view id and whether
// this client owns it. Components reach their view through it.
#include "engine/core/Component.h"
#include "net/client/NetworkView.h"

namespace Emberwild {

class NetworkObject : public Engine::Component {
public:
    Net::ViewId viewId = 0;
    Net::ActorNumber owner = 0;
    bool isMine = true; // objects that never went through the network are local

    // The client's view for this object, or null (offline scene objects, gone views).
    Net::NetworkView* View() const;
    // Whether this client decides the object's state: the view's owner, the
    // master for a scene view, and always for an object without a view.
    bool HasAuthority() const;
};

// The actor whose client decides a view's state: its owner, or the room's
// master for scene views (which have none).
Net::ActorNumber AuthorityOf(const Net::NetworkView& view);
bool IsAuthority(const Net::NetworkView& view);

// Called on every component of a networked object right after its
// instantiation reached this client, with the instantiation data.
class INetworkInstantiated {
public:
    virtual ~INetworkInstantiated() = default;
    virtual void OnNetworkInstantiate(const Net::InstantiationInfo& info) = 0;
};

} // namespace Emberwild
