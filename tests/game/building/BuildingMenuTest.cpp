/*
 * Drives the building menu through the player hub and checks which groups of buttons are left
 * showing. The Menu fixture puts bare objects in place of the real screen and binds them to the
 * hub that BuildingFixture made. A test holds an item, tries to start SelectBuildable, then
 * presses a category, a piece or the close button, or sends an event that must end the selection.
 * The menu's fields have to be filled before SetPlayer binds it.
 */
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/building/gui/BuildingCategory.h"
#include "game/building/gui/BuildingMenu.h"
#include "game/building/gui/BuildingPiece.h"
#include "tests/game/building/BuildingFixture.h"

using namespace Engine;

namespace Emberwild::BuildingTest {
namespace {

struct Menu : BuildingFixture {
    GUISystem::BuildingMenu* menu = nullptr;
    GUISystem::BuildingCategory* walls = nullptr;
    GUISystem::BuildingPiece* wallButton = nullptr;
    // These initialisers run after the BuildingFixture constructor, so the loop and its world
    // already exist when the objects are made.
    GameObject* controls = GameObject::Create("ControlButtons");
    GameObject* build = GameObject::Create("BuildButtons");
    GameObject* hotbar = GameObject::Create("Hotbar");
    GameObject* close = GameObject::Create("BuildingClose");

    Menu() {
        GameObject* screen = GameObject::Create("Building Screen");
        menu = screen->AddComponent<GUISystem::BuildingMenu>();
        GameObject* highlight = GameObject::Create("Highlight", &screen->transform());
        menu->m_SelectionHighlight = highlight->AddComponent<RectTransform>();
        menu->ControlButtons = controls;
        menu->BuildButtons = build;
        menu->Hotbar = hotbar;
        menu->CloseButton = close->AddComponent<Button>();
        walls = GameObject::Create("Category Walls")->AddComponent<GUISystem::BuildingCategory>();
        walls->BuildingMenu = menu;
        walls->CategoryIndex = 2;
        walls->m_PiecesParent = GameObject::Create("Walls");
        // Starts hidden, so that a test can see the press on the category bring it up.
        walls->m_PiecesParent->SetActive(false);
        wallButton = GameObject::Create("Piece Wooden Wall")->AddComponent<GUISystem::BuildingPiece>();
        wallButton->BuildingMenu = menu;
        wallButton->m_BuildableObject = Template("Wooden Wall");
        // Hidden at first, so that finding it active later shows that choosing a piece turned it
        // on.
        build->SetActive(false);
        menu->SetPlayer();
        menu->SetPlayer(); // a respawn binds again: one close listener, one tryer that counts
    }
};

TEST_F(Menu, OnlyABuildingToolOpensItAndClosingWithoutAPieceBringsTheControlsBack) {
    Hold("Stone Axe");
    EXPECT_FALSE(hub->SelectBuildable.TryStart());
    Hold("Building Hammer");
    ASSERT_TRUE(hub->SelectBuildable.TryStart());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(hotbar->activeSelf());
    EXPECT_TRUE(close->activeSelf());
    // No piece was chosen, so closing must bring back the state from before the menu opened.
    menu->CloseButton->onClick.Invoke();
    EXPECT_FALSE(hub->SelectBuildable.Active());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(hotbar->activeSelf());
    EXPECT_FALSE(build->activeSelf());
    EXPECT_FALSE(close->activeSelf());
}

TEST_F(Menu, ChoosingAPieceSelectsItAndLeavesTheBuildButtons) {
    Hold("Building Hammer");
    ASSERT_TRUE(hub->SelectBuildable.TryStart());
    walls->OnPressed();
    EXPECT_TRUE(walls->m_PiecesParent->activeSelf());
    wallButton->OnPressed();
    EXPECT_FALSE(hub->SelectBuildable.Active());
    EXPECT_TRUE(hub->CanShowObjectPreview.Get());
    // The hub must hold the template itself, so the pointers are compared and not just the names.
    EXPECT_EQ(hub->SelectedBuildable.Get().Get(), Template("Wooden Wall"));
    EXPECT_TRUE(build->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    // No frame runs after the press, so the preview has to be made by the press itself.
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Preview()->Name(), "Wooden Wall");
}

TEST_F(Menu, TheHighlightSwingsClockwiseFromTheTopByTheSpacing) {
    menu->m_Spacing = 45.0f;
    walls->OnPressed();
    // Category 2 at a spacing of 45 lies 90 degrees clockwise from the top, straight to the right:
    // x is the full radius of 211.7 and y is 0.
    const Vector2 at = menu->SelectionHighlight()->anchoredPosition();
    EXPECT_NEAR(at.x, 211.7f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    EXPECT_EQ(menu->CategoryIndex(), 2);
}

TEST_F(Menu, OpeningTheInventoryOrDyingClosesIt) {
    Hold("Building Hammer");
    ASSERT_TRUE(hub->SelectBuildable.TryStart());
    inventory->SetState.Try(InventoryState::Normal);
    EXPECT_FALSE(hub->SelectBuildable.Active());
    inventory->SetState.Try(InventoryState::Closed);
    ASSERT_TRUE(hub->SelectBuildable.TryStart());
    // Switched on by hand, because it is off at this point and the check after the death would
    // otherwise prove nothing.
    build->SetActive(true);
    hub->Death.Send();
    EXPECT_FALSE(hub->SelectBuildable.Active());
    EXPECT_FALSE(build->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
}

} // namespace
} // namespace Emberwild::BuildingTest
