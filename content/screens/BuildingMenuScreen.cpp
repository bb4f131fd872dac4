/*
 * Assembles the building menu in code: a ring of category buttons, a row of piece buttons for each
 * category that has pieces, and a window that holds both. Build makes the widgets first, then the
 * menu component that refers to them, and last the buttons, which need a pointer to that menu. A
 * press runs OnPressed on the component attached to the pressed button's own object.
 */
#include "content/screens/BuildingMenuScreen.h"

#include <cmath>

#include "content/building/BuildingTemplates.h"
#include "content/screens/WindowAnimator.h"
#include "content/ui/Widgets.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/building/PlacementRequests.h"
#include "game/building/gui/BuildingCategory.h"
#include "game/building/gui/BuildingMenu.h"
#include "game/building/gui/BuildingPiece.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Distance of the category buttons from the ring's middle. The highlight uses it too, so it starts
// exactly on the first category, at the top.
constexpr float kRing = 211.7f;
constexpr Color kButton{0.16f, 0.2f, 0.14f, 0.92f};

// Joins amounts and names with commas, so 10 Wood and 5 Stone read "10 Wood, 5 Stone". A piece
// that needs nothing gets an empty text.
std::string CostText(const Building::BuildingPiece& piece) {
    std::string text;
    for (const RequiredItem& required : piece.RequiredItems())
        text += (text.empty() ? "" : ", ") + std::to_string(required.Amount()) + " " + required.Name();
    return text;
}

// The one name leads to the placement template, the icon and the visible label, so all three must
// be spelled alike. When no piece is registered under it no button is made, and its place in the
// row stays empty because the others keep their index and count.
void AddPieceButton(GameObject& row, GUISystem::BuildingMenu& menu, const std::string& name, int index, int count) {
    Building::BuildingPiece* piece = Building::PlacementRequests::PieceAt("Placement/" + name);
    if (!piece) return;
    // Centres the row on 0 with 150 between neighbours: three pieces stand at -150, 0 and 150,
    // four at -225, -75, 75 and 225. Buttons 140 wide leave gaps of 10.
    const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * 150.0f;
    Button* button = MakeButton("Piece " + name, row, At({0.5f, 0.5f}, {x, 0}, {140, 150}), "", kButton);
    Image* icon = MakePanel("Icon", button->gameObject(), At({0.5f, 1}, {0, -50}, {72, 72}), {1, 1, 1, 1});
    icon->sprite = "Icons/" + name;
    // The icon and both labels lie over the button, so they are kept from catching the pointer in
    // its place.
    icon->raycastTarget = false;
    MakeLabel("Name", button->gameObject(), At({0.5f, 0}, {0, 46}, {136, 24}), name, 15.0f)->raycastTarget = false;
    MakeLabel("Cost", button->gameObject(), At({0.5f, 0}, {0, 20}, {136, 24}), CostText(*piece), 13.0f)->raycastTarget =
        false;
    auto* entry = button->gameObject().AddComponent<GUISystem::BuildingPiece>();
    entry->BuildingMenu = &menu;
    entry->m_PieceName = name;
    entry->m_BuildableObject = piece;
    button->onClick.AddPersistentListener(entry, [entry] { entry->OnPressed(); });
}

void AddCategories(GameObject& ring, GameObject& rows, GUISystem::BuildingMenu& menu) {
    const auto& categories = BuildingCategories();
    // The menu gets the same angle the buttons are laid out with, so a category's index times the
    // spacing is its place on the ring. Eight categories would stand 45 degrees apart.
    menu.m_Spacing = 360.0f / static_cast<float>(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // Degrees to radians. With sine for x and cosine for y, the angle starts at the top and
        // runs clockwise: 90 degrees is the right-hand side.
        const float a = menu.m_Spacing * static_cast<float>(i) * 0.017453293f;
        const Vector2 at{std::sin(a) * kRing, std::cos(a) * kRing};
        Button* button = MakeButton("Category " + categories[i].name, ring, At({0.5f, 0.5f}, at, {130, 56}),
                                    categories[i].name, kButton);
        auto* category = button->gameObject().AddComponent<GUISystem::BuildingCategory>();
        category->BuildingMenu = &menu;
        category->CategoryIndex = static_cast<int>(i);
        category->m_CategoryName = categories[i].name;
        // A category without pieces still gets its button and its press handler, but no row, so
        // m_PiecesParent isn't set here.
        if (!categories[i].pieces.empty()) {
            GameObject* row = MakeWidget("Pieces " + categories[i].name, rows, At({0.5f, 0.5f}, {0, 0}, {900, 150}));
            const int count = static_cast<int>(categories[i].pieces.size());
            for (int p = 0; p < count; ++p)
                AddPieceButton(*row, menu, categories[i].pieces[static_cast<std::size_t>(p)], p, count);
            // The rows all lie on the same spot and would cover one another, so they start hidden.
            row->SetActive(false);
            category->m_PiecesParent = row;
        }
        button->onClick.AddPersistentListener(category, [category] { category->OnPressed(); });
    }
}

// Belongs to the canvas rather than the window, so the window's CanvasGroup doesn't act on it; it
// starts hidden and needs showing separately.
Button* AddCloseButton(GameObject& canvas) {
    Button* close =
        MakeButton("BuildingClose", canvas, At({1, 1}, {-44, -44}, {56, 56}), "X", {0.6f, 0.15f, 0.1f, 0.9f});
    close->gameObject().SetActive(false);
    return close;
}

} // namespace

GUISystem::BuildingMenu* BuildingMenuScreen::Build(const BuildingMenuScreenSettings& settings) {
    // Lives until Build returns, so the whole screen is made inside one batch. A current world
    // must exist, because the pointer is dereferenced unchecked.
    World::Batch batch(*World::Current());
    GameObject* canvas = MakeCanvas("Building Screen", settings.SortingOrder);
    GameObject* windowObject = MakeWidget("Building Window", *canvas, At({0.5f, 0.5f}, {0, 0}, {1280, 720}));
    auto* window = windowObject->AddComponent<GUISystem::Window>();
    window->m_CanvasGroup = windowObject->AddComponent<CanvasGroup>();
    window->m_Animator = windowObject->AddComponent<Animator>(WindowAnimator::Controller());
    window->m_OpenTrigger = GUISystem::OpenTrigger::Manual;
    GameObject* content = MakeWidget("Building Content", *windowObject, At({0.5f, 0.5f}, {0, 0}, {1280, 720}));
    GameObject* ring = MakeWidget("Ring", *content, At({0.5f, 0.5f}, {0, 60}, {600, 600}));
    MakePanel("Ring Back", *ring, At({0.5f, 0.5f}, {0, 0}, {560, 560}), {0, 0, 0, 0.45f})->raycastTarget = false;
    // At 146 by 72 it reaches 8 beyond a category button of 130 by 56 on each side.
    Image* highlight =
        MakePanel("Highlight", *ring, At({0.5f, 0.5f}, {0, kRing}, {146, 72}), {0.95f, 0.8f, 0.3f, 0.8f});
    highlight->raycastTarget = false;
    Text* name = MakeLabel("Category Name", *ring, At({0.5f, 0.5f}, {0, 0}, {260, 40}), "", 26.0f);
    GameObject* rows = MakeWidget("Pieces", *content, At({0.5f, 0}, {0, 110}, {900, 150}));

    auto* menu = canvas->AddComponent<GUISystem::BuildingMenu>();
    menu->m_Window = window;
    menu->m_SelectionHighlight = highlight->gameObject().GetComponent<RectTransform>();
    menu->m_CategoryName = name;
    menu->m_RefreshAudio.m_Sounds = {AudioClip::Tone("Building Refresh", 520.0f, 0.06f)};
    menu->ControlButtons = settings.ControlButtons;
    menu->BuildButtons = settings.BuildButtons;
    menu->Hotbar = settings.Hotbar;
    // Comes after the menu exists, since the buttons keep its address and the spacing is written
    // into it.
    AddCategories(*ring, *rows, *menu);
    menu->CloseButton = AddCloseButton(*canvas);
    return menu;
}

} // namespace Emberwild::Content
