#pragma once
// What a scene component of the room needs from the world's client for as
// long as it lives: its callbacks while it is enabled, and a scene view with
// a forced id that it made (or found) when the scene was built.
#include "net/client/ClientListener.h"
#include "net/client/NetworkView.h"

namespace Emberwild {

class ClientSubscription {
public:
    // Registers `listener` once; nothing without a client.
    void Listen(Net::ClientListener* listener);
    void Stop();

    // The scene view `id`, made now unless the client has it; null without a client.
    Net::NetworkView* SceneView(Net::ViewId id);
    // Removes the view this subscription made, if any.
    void ReleaseSceneView();

private:
    Net::ClientListener* m_Listener = nullptr;
    Net::ViewId m_MadeView = 0;
};

} // namespace Emberwild
