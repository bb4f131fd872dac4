#pragma once
// The map's loading overlay: a canvas above every other screen of the map,
// dark like the menu's "Loading..." it follows, hidden by its LoadingOverlay
// once the player's view is ready.
namespace Engine {
class GameObject;
}

namespace Emberwild::Content {

struct LoadingOverlayScreen {
    static constexpr int kSortingOrder = 100; // above the inventory screen (10) and the game screen (0)

    static Engine::GameObject* Build();
};

} // namespace Emberwild::Content
