#pragma once
// The building screen: a ring of category buttons with a highlight that
// swings to the chosen one, and the piece buttons of each category. Opening
// and closing it is the hub's SelectBuildable activity; choosing a piece
// selects it for placement and leaves the build buttons on screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/gui/BuildingCategory.h"
#include "game/core/SoundPlayer.h"
#include "game/items/gui/Window.h"

namespace Emberwild {
class PlayerEventHandler;
}

namespace Emberwild::GUISystem {

class BuildingPiece;

class BuildingMenu : public Engine::Component {
public:
    Engine::Ref<Window> m_Window;
    Engine::Ref<Engine::RectTransform> m_SelectionHighlight;
    Engine::Ref<Engine::Text> m_CategoryName; // may be none
    SoundPlayer m_RefreshAudio;
    float m_Distance = 211.7f; // ring radius, screen units
    float m_Spacing = 72.0f;   // degrees between neighbouring categories
    Engine::Ref<Engine::GameObject> ControlButtons;
    Engine::Ref<Engine::GameObject> BuildButtons;
    Engine::Ref<Engine::GameObject> Hotbar;
    Engine::Ref<Engine::Button> CloseButton;

    Engine::RectTransform* SelectionHighlight() const { return m_SelectionHighlight.Get(); }
    float Distance() const { return m_Distance; }
    float Spacing() const { return m_Spacing; }
    BuildingCategory* SelectedCategory() const { return m_SelectedCategory.Get(); }
    int CategoryIndex() const { return m_CategoryIndex; }

    // Binds GameController::LocalPlayer; a second call moves the binding.
    void SetPlayer();
    void SelectCategory(BuildingCategory& category);
    void SelectPiece(BuildingPiece& piece);
    bool TryStart_SelectBuildable();
    bool TryStop_SelectBuildable();

protected:
    void OnDestroy() override;

private:
    void Unbind();
    void On_Death();
    void OnChanged_InventoryState();
    void On_CloseButton();
    static void Show(const Engine::Ref<Engine::GameObject>& object, bool visible);

    Engine::Ref<BuildingCategory> m_SelectedCategory;
    int m_CategoryIndex = 0;
    Engine::Ref<PlayerEventHandler> m_Player;
    bool m_CloseListenerAdded = false;
    bool m_InventoryListenerAdded = false;
};

} // namespace Emberwild::GUISystem
