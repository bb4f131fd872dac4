/*
 * Builds the inventory screen under one canvas: the main window with its grid, equipment column,
 * figure and inspector, then the hotbar, the close button and the station windows. Sizes come from
 * the settings through Layout, and the helpers record what they create in the InventoryScreen
 * result. BuildHotbarAndEquipment runs last because it looks grids up by name and uses the
 * inspector and place names recorded by BuildWindow. CreateController is the second step for the
 * caller: it makes the InventoryController from a finished screen, passing on its root, place
 * names and sizes.
 */
#include "content/screens/InventoryScreen.h"

#include <algorithm>

#include "content/screens/CharacterPanel.h"
#include "content/screens/EquipmentPlaces.h"
#include "content/screens/InspectorPanel.h"
#include "content/screens/ItemIconPainter.h"
#include "content/screens/SlotTemplate.h"
#include "content/screens/StationScreens.h"
#include "content/screens/WindowAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "game/items/gui/CharacterEquipmentHandler.h"
#include "game/items/gui/Hotbar.h"
#include "game/items/gui/ItemContainer.h"
#include "game/items/gui/ItemInspector.h"

namespace Emberwild::Content {

namespace {

using GUISystem::ItemContainer;

constexpr float kFigureWidth = 150; // pixels of the window right of the equipment places

struct Layout {
    // A reference, so a Layout must not outlive the settings it was made from; Build keeps it as a
    // local.
    const InventoryScreenSettings& settings;
    Engine::Ref<Engine::GameObject> slotTemplate;

    // Length of a row or column of slots with gaps only between them: 6 slots of 64 with spacing 8
    // take 384 + 40 = 424. For 0 slots the result is minus one spacing, which BuildWindow absorbs
    // by taking the larger of two heights.
    float Span(int slots) const { return slots * settings.SlotSize + (slots - 1) * settings.Spacing; }
};

Engine::GameObject* Panel(const std::string& name, Engine::Transform& parent, Engine::RectLayout layout) {
    Engine::GameObject* object = Engine::GameObject::Create(name, &parent);
    object->AddComponent<Engine::RectTransform>()->layout = layout;
    return object;
}

// The name goes to both the object and the container, and GridNamed later finds the grid by it, so
// names have to be unique on the screen. m_Window is not set here; callers whose grid belongs to a
// window set it themselves.
ItemContainer* Grid(const Layout& layout, const std::string& name, Engine::Transform& parent, Engine::RectLayout rect,
                    int columns) {
    Engine::GameObject* object = Panel(name, parent, rect);
    auto* grid = object->AddComponent<Engine::GridLayoutGroup>();
    grid->settings.cellSize = {layout.settings.SlotSize, layout.settings.SlotSize};
    grid->settings.spacing = {layout.settings.Spacing, layout.settings.Spacing};
    grid->settings.constraint = Engine::GridLayoutSettings::Constraint::FixedColumnCount;
    grid->settings.constraintCount = columns;
    auto* container = object->AddComponent<ItemContainer>(name);
    container->m_SlotTemplate = layout.slotTemplate;
    return container;
}

GUISystem::Window* InventoryWindow(Engine::Transform& parent, Engine::Vector2 size) {
    Engine::GameObject* object = Panel("Inventory Window", parent, {.sizeDelta = size});
    auto* window = object->AddComponent<GUISystem::Window>();
    window->m_CanvasGroup = object->AddComponent<Engine::CanvasGroup>();
    window->m_Animator = object->AddComponent<Engine::Animator>(WindowAnimator::Controller());
    // This window follows the inventory's opening by itself, unlike the item inspector, whose
    // trigger is manual.
    window->m_OpenTrigger = GUISystem::OpenTrigger::InventoryOpened;
    return window;
}

void EquipmentColumn(const Layout& layout, const ItemDatabase& database, Engine::Transform& content,
                     GUISystem::Window& window, InventoryScreen& screen) {
    const auto places = EquipmentPlaces::From(database);
    float slot = layout.settings.SlotSize, spacing = layout.settings.Spacing;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const EquipmentPlace& place = places[i];
        // Counts down from the top edge: with slots of 64 and spacing 8 the first place is at -8
        // and the second at -80.
        float top = -spacing - static_cast<float>(i) * (slot + spacing);
        ItemContainer* grid = Grid(layout, place.Name, content,
                                   {.anchorMin = {1, 1},
                                    .anchorMax = {1, 1},
                                    .pivot = {1, 1},
                                    .anchoredPosition = {-spacing - kFigureWidth, top},
                                    .sizeDelta = {slot, slot}},
                                   1);
        grid->m_Window = &window;
        grid->m_RequiredCategories = place.RequiredCategories;
        grid->m_RequiredProperties = {place.RequiredProperty};
        // The names recorded here serve twice: to find these grids again for the inspector, and as
        // the controller's equipment list.
        screen.EquipmentList.push_back(place.Name);
    }
}

void BuildWindow(const Layout& layout, Engine::Transform& root, InventoryScreen& screen) {
    const auto& s = layout.settings;
    // Zero or a negative column count falls back to 6, which also keeps the division below valid.
    int columns = s.InventoryColumns > 0 ? s.InventoryColumns : 6;
    // Rounds up so that a partly filled last row gets its space: 20 slots in 6 columns give (20 +
    // 5) / 6 = 4 rows. A size below 1 counts as 1.
    int rows = (std::max(s.InventorySize, 1) + columns - 1) / columns;
    Engine::Vector2 grid{layout.Span(columns), layout.Span(rows)};
    // Uses the same lookup as EquipmentColumn, so the height reserved below matches the number of
    // places built.
    int places = s.Database ? static_cast<int>(EquipmentPlaces::From(*s.Database).size()) : 0;
    // The four spacings are one left of the grid, two between the grid and the places, and one
    // between the places and the figure; the margin right of the figure is part of kFigureWidth.
    // The height fits the taller of the grid and the column of places, plus a spacing above and
    // below.
    Engine::Vector2 size{grid.x + s.SlotSize + 4 * s.Spacing + kFigureWidth,
                         std::max(grid.y, layout.Span(places)) + 2 * s.Spacing};
    GUISystem::Window* window = InventoryWindow(root, size);
    screen.InventoryWindow = window;

    Engine::GameObject* content =
        Panel("Content", window->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    content->AddComponent<Engine::Image>()->color = {0.05f, 0.05f, 0.05f, 0.85f};
    ItemContainer* inventory = Grid(layout, "Inventory", content->transform(),
                                    {.anchorMin = {0, 1},
                                     .anchorMax = {0, 1},
                                     .pivot = {0, 1},
                                     .anchoredPosition = {s.Spacing, -s.Spacing},
                                     .sizeDelta = grid},
                                    columns);
    inventory->m_Window = window;
    if (s.Database) EquipmentColumn(layout, *s.Database, content->transform(), *window, screen);
    Engine::GameObject* figure = Panel("Figure", content->transform(),
                                       {.anchorMin = {1, 0},
                                        .anchorMax = {1, 1},
                                        .pivot = {1, 0.5f},
                                        .anchoredPosition = {-s.Spacing, 0},
                                        .sizeDelta = {kFigureWidth - s.Spacing, -2 * s.Spacing}});
    const CharacterPanel character = BuildCharacterPanel(*figure, root.gameObject());
    screen.Character = character.Equipment;
    screen.Stats = character.Stats;
    // Built here because the panel's position depends on the window's size, which is worked out in
    // this function.
    screen.Inspector = BuildInspectorPanel(root.gameObject(), size);
}

// The controller finds its grids only once the screen's batch ends, so they are looked up here.
ItemContainer* GridNamed(Engine::GameObject& root, const std::string& name) {
    // Compares the container's own name and returns the first match, or null if there is none.
    for (ItemContainer* grid : root.GetComponentsInChildren<ItemContainer>(true))
        if (grid->Name() == name) return grid;
    return nullptr;
}

// The selected hotbar slot is held; the equipment places announce what is worn.
void BuildHotbarAndEquipment(Engine::GameObject& root, InventoryScreen& screen, GUISystem::GUIController& gui) {
    // Must run after BuildWindow and BuildHotbar: it searches the root for their grids and reads
    // screen.Inspector and screen.EquipmentList.
    auto* hotbar = root.AddComponent<GUISystem::Hotbar>();
    hotbar->m_HotbarContainer = GridNamed(root, "Hotbar");
    hotbar->m_SelectedSlotScale = 1.1f;
    hotbar->m_FrameSprite = "HUD/Hotbar Frame";
    screen.Hotbar = hotbar;
    auto* handler = root.AddComponent<GUISystem::CharacterEquipmentHandler>();
    handler->m_AudioSource = root.AddComponent<Engine::AudioSource>();
    handler->m_EquipAudio.m_Sounds = Sounds::EquipClips();
    if (screen.Inspector) {
        // The inspector is told which grids it covers: the inventory, the hotbar and, in the loop
        // below, one for each equipment place.
        screen.Inspector->m_InspectableContainers = {GridNamed(root, "Inventory"), GridNamed(root, "Hotbar")};
        for (const std::string& place : screen.EquipmentList)
            screen.Inspector->m_InspectableContainers.emplace_back(GridNamed(root, place));
        // Pressing inside the inspector's rectangle would otherwise count as a press elsewhere and
        // drop the selection its buttons act on.
        gui.m_SelectionBlockers.emplace_back(screen.Inspector->GetComponent<Engine::RectTransform>());
    }
}

void BuildHotbar(const Layout& layout, Engine::Transform& root) {
    // At least one slot, so the width never becomes negative. Passing the same number as the
    // column count keeps the hotbar in a single row.
    const int slots = std::max(layout.settings.HotbarSize, 1);
    Grid(layout, "Hotbar", root,
         {.anchorMin = {0.5f, 0},
          .anchorMax = {0.5f, 0},
          .pivot = {0.5f, 0},
          .anchoredPosition = {0, 12},
          .sizeDelta = {layout.Span(slots), layout.settings.SlotSize}},
         slots);
}

// Asks the inventory controller to close instead of touching the windows, so the state change
// stays with the controller. The instance is looked up at each press because the button is built
// before CreateController is called; with no controller the press does nothing.
void OnClose() {
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->SetState.Try(InventoryState::Closed);
}

Engine::GameObject* BuildCloseButton(Engine::Transform& root) {
    Engine::GameObject* object = Panel("Close Button", root,
                                       {.anchorMin = {1, 1},
                                        .anchorMax = {1, 1},
                                        .pivot = {1, 1},
                                        .anchoredPosition = {-16, -16},
                                        .sizeDelta = {56, 56}});
    auto* background = object->AddComponent<Engine::Image>();
    background->color = {0.6f, 0.15f, 0.1f, 0.9f};
    auto* button = object->AddComponent<Engine::Button>();
    button->targetGraphic = background;
    button->onClick.AddPersistentListener(object, &OnClose);
    Engine::GameObject* label =
        Panel("Label", object->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    auto* text = label->AddComponent<Engine::Text>();
    text->text = std::string(1, 'X'); // (g++ 12 warns falsely on assigning the literal)
    text->fontSize = 28;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    // The label covers the whole button; without this it could catch the press in place of the
    // background.
    text->raycastTarget = false;
    // The inventory controller shows it whenever the inventory opens.
    object->SetActive(false);
    return object;
}

} // namespace

InventoryScreen InventoryScreen::Build(const InventoryScreenSettings& settings) {
    InventoryScreen screen;
    screen.Database = settings.Database;
    screen.InventorySize = settings.InventorySize;
    screen.HotbarSize = settings.HotbarSize;
    // Icons are registered before any slot exists; without a database this is skipped, and
    // BuildWindow leaves out the equipment places as well.
    if (settings.Database) ItemIconPainter::RegisterIcons(*settings.Database);
    Layout layout{settings, SlotTemplate::Create({settings.SlotSize, settings.SlotSize})};

    // One batch: the screen root is created once every grid under it exists, so it finds them all.
    Engine::World::Batch batch(*Engine::World::Current());
    Engine::GameObject* root = Engine::GameObject::Create("Inventory Screen");
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->size = settings.CanvasSize;
    canvas->sortingOrder = settings.SortingOrder;
    // Comes first among the builders, as it fills in the inspector and the equipment names that
    // BuildHotbarAndEquipment uses.
    BuildWindow(layout, root->transform(), screen);
    BuildHotbar(layout, root->transform());
    screen.CloseButton = BuildCloseButton(root->transform());
    BuildStationWindows(root->transform(), layout.slotTemplate, settings.SlotSize);

    auto* controller = root->AddComponent<GUISystem::GUIController>();
    controller->m_Canvas = canvas;
    // A short generated tone stands in when no clip is given, higher for opening (660) than for
    // closing (440).
    controller->m_InventoryOpenClip =
        settings.OpenClip ? settings.OpenClip : Engine::AudioClip::Tone("Inventory Open", 660, 0.08f);
    controller->m_InventoryCloseClip =
        settings.CloseClip ? settings.CloseClip : Engine::AudioClip::Tone("Inventory Close", 440, 0.08f);
    screen.Root = root;
    screen.Controller = controller;
    screen.DragHandler = root->AddComponent<GUISystem::ItemDragHandler>();
    BuildHotbarAndEquipment(*root, screen, *controller);
    return screen;
}

// `settings` is a copy that is completed from the screen. The root, the equipment list and both
// sizes are always overwritten, so the inventory's collections agree with the grids on screen, and
// values the caller put there are lost.
InventoryController* InventoryScreen::CreateController(const InventoryScreen& screen, InventorySettings settings) {
    // The database and the close button are different: one given by the caller wins, and the
    // screen's is just the default.
    if (!settings.Database) settings.Database = screen.Database;
    settings.GuiRoot = screen.Root;
    settings.EquipmentList = screen.EquipmentList;
    settings.InventorySize = screen.InventorySize;
    settings.HotbarSize = screen.HotbarSize;
    if (!settings.CloseButton) settings.CloseButton = screen.CloseButton;
    // The controller gets an object of its own, outside the screen's root.
    return Engine::GameObject::Create("Inventory")->AddComponent<InventoryController>(std::move(settings));
}

} // namespace Emberwild::Content
