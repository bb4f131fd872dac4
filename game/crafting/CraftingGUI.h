#pragma once
// The crafting screen as the player opens it from the game screen: while
// it is shown the view is locked, the on-screen controls are hidden and the
// shared close button closes it. Any change of the inventory's state (the
// inventory opening) and the player's death close it again, so view,
// controls and buttons are always restored.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/items/gui/CraftingQueue.h"
#include "game/items/gui/RecipeInspector.h"
#include "game/items/gui/Window.h"

namespace Emberwild {
class MouseLook;
class PlayerEventHandler;
} // namespace Emberwild

namespace Emberwild::GUISystem {

class CraftingGUI : public Engine::Component {
public:
    // The scene's one screen, found on first use and kept.
    static CraftingGUI* Instance();

    // Settings.
    Engine::Ref<Window> window;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::GameObject> controlButtons;
    Engine::Ref<Engine::GameObject> donateButtons;
    Engine::Ref<RecipeInspector> recipeInspector;
    Engine::Ref<MouseLook> mouseLook;
    Engine::Ref<CraftingQueue> craftingQueue;
    bool active = false;

    void Show();
    void Close();
    // The local character: its look is locked while the screen shows, and
    // its death closes the screen and clears the queue.
    void SetPlayer(PlayerEventHandler* player, MouseLook* look);

    void Start() override;
    void OnDestroy() override;

private:
    void On_InventoryStateChanged();
    void On_PlayerDeath() { Close(); }
    void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);
    void UnbindPlayer();

    Engine::Ref<PlayerEventHandler> m_Player;
    bool m_ListensToState = false;
};

} // namespace Emberwild::GUISystem
