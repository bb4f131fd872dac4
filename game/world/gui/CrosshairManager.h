#pragma once
// The crosshair and the prompt line under it: what the local player aims at,
// whether it opens a screen, and the crosshair of the equipped item.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/gui/CrosshairData.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Emberwild {
class PlayerEventHandler;
}

namespace Emberwild::GUISystem {

class CrosshairManager : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> m_OpenMessage;
    Engine::Ref<Engine::GameObject> m_GrabMessageRoot;
    Engine::Ref<Engine::Text> m_GrabMessageText;
    CrosshairData m_DefaultCrosshair;
    std::vector<CrosshairData> m_CustomCrosshairs;

    // Binds to the local player (GameController::LocalPlayer).
    void SetPlayer();
    const CrosshairData* currentCrosshair() const { return m_CurrentCrosshair; }
    bool crosshairShown() const { return m_Shown; }

protected:
    void Update() override;

private:
    void OnChanged_EquippedItem();
    void OnChanged_RaycastData();
    void OnChanged_InventoryState();
    void ShowCrosshair(bool show);
    void ShowGrab(const std::string& text);
    static bool InventoryOpen();

    Engine::Ref<PlayerEventHandler> m_Player;
    CrosshairData* m_CurrentCrosshair = nullptr;
    bool m_Shown = false;
};

} // namespace Emberwild::GUISystem
