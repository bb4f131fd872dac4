#pragma once
// The overlay over a map's first frames. A scene is built at the end of a
// frame, so its first picture comes before any of its objects has run: the
// world camera still sits where the scene put it (not yet on the player, so
// the view may be upside down or under the ground) and the inventory windows
// still show their panels. The overlay stays up until, in the late hooks of
// one frame, the local player's camera is placed and every window has hidden
// itself; that frame is then drawn without it.
#include "engine/core/Component.h"

namespace Emberwild {

class LoadingOverlay : public Engine::Component {
public:
    // The local player is spawned and the world camera rides on it.
    static bool PlayerViewPlaced();
    // Every inventory window has run and is closed.
    static bool WindowsHidden();

protected:
    void LateUpdate() override;

private:
    int m_Frames = 0; // frames drawn under the overlay
};

} // namespace Emberwild
