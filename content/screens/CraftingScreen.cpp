/*
 * Assembles the crafting user interface under the inventory screen's root and connects its
 * components by pointer. Build creates the crafting window with its tabs and recipe list, the
 * inspector window beside it and the production queue, storing each component in the returned
 * CraftingScreen as it goes. Later steps read what earlier ones stored: the list needs the menu,
 * the inspector needs the list, and the final CraftingGUI needs the inspector and the queue. The
 * inspector and the queue also get the player's "Inventory" grid, looked up by name in the screen
 * passed in.
 */
#include "content/screens/CraftingScreen.h"

#include "content/screens/WindowAnimator.h"

#include <algorithm>

#include "content/ui/Widgets.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/gui/ItemContainer.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

using namespace GUISystem;

constexpr Color kPanel{0.05f, 0.05f, 0.05f, 0.85f};
constexpr Color kCell{0.12f, 0.12f, 0.12f, 0.8f};
constexpr Color kAccent{0.85f, 0.55f, 0.15f, 0.95f};
constexpr Color kTab{0.16f, 0.16f, 0.16f, 0.9f};

// The tint replaces the graphic's colour, so every state is given in the widget's own hue.
ColorBlock Tints(Color normal, Color selected) {
    // Scales the three colour channels, stopping at 1, and keeps the alpha. For kCell's 0.12,
    // highlighting gives 0.18 and pressing 0.084, both at the same alpha of 0.8.
    auto shade = [](Color c, float f) {
        return Color{std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
    };
    // Only the disabled state changes the opacity of the normal colour, to half: 0.8 becomes 0.4.
    // The selected colour comes from the caller unscaled.
    return {.normal = normal,
            .highlighted = shade(normal, 1.5f),
            .pressed = shade(normal, 0.7f),
            .selected = selected,
            .disabled = Color{normal.r, normal.g, normal.b, normal.a * 0.5f}};
}

// The grid itself: the screen root finds its grids only once the scene's batch ends.
ItemContainer* InventoryGrid(const InventoryScreen& inventory) {
    // Takes the first container with this name. The name is the one the inventory screen gave its
    // main grid, so renaming it there makes this return null.
    for (ItemContainer* grid : inventory.Root->GetComponentsInChildren<ItemContainer>(true))
        if (grid->Name() == "Inventory") return grid;
    return nullptr;
}

Window* ManualWindow(const std::string& name, GameObject& root, Vector2 position, Vector2 size) {
    return WindowAnimator::ManualWindow(name, root, At({0.5f, 0.5f}, position, size));
}

Text* Label(const std::string& name, GameObject& parent, RectLayout layout, float size, bool centred = false) {
    return MakeLabel(name, parent, layout, "", size, centred);
}

// The menu and the list sit on the screen's root, outside the windows, so
// they run (and the recipes exist) before the window first opens.
void BuildTabs(GameObject& root, GameObject& content, const CraftingScreenSettings& settings, CraftingScreen& screen) {
    GameObject* row = MakeWidget("Tabs", content, TopLeft({10, 10}, {540, 44}));
    // The highlight is a template outside the tab row; the menu receives it below together with
    // the tab to select first.
    GameObject* highlight = GameObject::CreateTemplate("Tab Highlight");
    highlight->AddComponent<RectTransform>();
    Image* glow = highlight->AddComponent<Image>();
    glow->color = kAccent;
    glow->raycastTarget = false;
    CraftingCategory* first = nullptr;
    for (std::size_t i = 0; i < settings.Tabs.size(); ++i) {
        const CraftingTab& tab = settings.Tabs[i];
        // Each tab is 104 wide with a gap of 4. The fifth one runs from 432 to 536 and just fits
        // the row's 540 pixels; a sixth would start at 540, outside the row.
        Image* back = MakePanel("Tab (" + tab.DisplayName + ")", *row,
                                TopLeft({static_cast<float>(i) * 108.0f, 0}, {104, 44}), kTab);
        auto* category = back->gameObject().AddComponent<CraftingCategory>(tab.DisplayName, tab.Categories);
        category->targetGraphic = back;
        // See-through when selected, so the highlight behind shows.
        category->colors = Tints(kTab, {0.16f, 0.16f, 0.16f, 0.2f});
        MakeLabel("Label", back->gameObject(), Fill(), tab.DisplayName, 18.0f);
        // The first tab is the fallback, and a tab named like FirstTab replaces it. With the
        // default tabs "Materials" is taken first and "Tools" then overrides it. An unknown
        // FirstTab leaves the first tab chosen, and an empty tab list leaves null.
        if (!first || tab.DisplayName == settings.FirstTab) first = category;
    }
    auto* menu = root.AddComponent<CraftingMenu>();
    menu->m_FirstSelected = first;
    menu->m_SelectionHighlight = highlight;
    menu->m_CategoryName = Label("Category Name", content, TopLeft({14, 60}, {400, 30}), 24.0f);
    screen.Menu = menu;
}

// Builds the model of one list row inside the scroll list's content and switches it off, so the
// model itself does not show up as a recipe. BuildList hands it to the CraftingList.
RecipeSlot* RecipeTemplate(GameObject& list) {
    Image* back = MakePanel("Recipe Slot", list, TopLeft({0, 0}, {520, 52}), kCell);
    auto* slot = back->gameObject().AddComponent<RecipeSlot>();
    slot->targetGraphic = back;
    slot->colors = Tints(kCell, {0.55f, 0.36f, 0.1f, 0.95f});
    Image* icon = MakePanel("Icon", back->gameObject(), TopLeft({4, 4}, {44, 44}), Color::White());
    icon->raycastTarget = false;
    slot->m_Icon = icon;
    slot->m_RecipeName = Label("Name", back->gameObject(), TopLeft({60, 12}, {440, 30}), 20.0f);
    back->gameObject().SetActive(false);
    return slot;
}

// Needs screen.Menu from BuildTabs, and fills in screen.List for BuildInspector.
void BuildList(GameObject& root, GameObject& content, CraftingScreen& screen) {
    ScrollRect* scroll = MakeScrollList("Recipe List", content, TopLeft({10, 96}, {540, 414}), 4);
    GameObject* items = &scroll->content->gameObject();
    auto* list = root.AddComponent<CraftingList>();
    list->m_CraftingMenu = screen.Menu;
    list->m_ListTransform = scroll;
    list->m_RecipeTemplate = RecipeTemplate(*items);
    screen.List = list;
}

// Columns of the ingredient table: per unit, item, total, in the inventory.
constexpr float kColumns[4] = {0, 44, 200, 260};
// Read together with kColumns, these give the column edges: "Item" covers 44 to 194, "Total" 200
// to 256 and "Have" 260 to 316, which is the full row width. Widening one column means moving
// those after it.
constexpr float kColumnWidths[4] = {40, 150, 56, 56};

// `column` indexes both column tables, so it must be 0 to 3. The header and the ingredient rows
// both place their cells through here, which keeps them aligned.
Text* Cell(const std::string& name, GameObject& row, int column, float size) {
    return Label(name, row, TopLeft({kColumns[column], 4}, {kColumnWidths[column], 24}), size);
}

RequiredItemRow* IngredientRow(GameObject& panel, int index) {
    // Rows are 30 high and start 34 apart. Row 0 starts at 176, under the header that ends at 174,
    // and row 3 covers 278 to 308, above the total time at 326. A fifth row would cover 312 to 342
    // and run into that label, so a larger IngredientRows needs the lower widgets moved down.
    const float y = 176.0f + 34.0f * static_cast<float>(index);
    GameObject* object = MakeWidget("Ingredient " + std::to_string(index), panel, TopLeft({12, y}, {316, 30}));
    auto* row = object->AddComponent<RequiredItemRow>();
    row->m_Amount = Cell("Amount", *object, 0, 18.0f);
    row->m_Type = Cell("Type", *object, 1, 18.0f);
    row->m_Total = Cell("Total", *object, 2, 18.0f);
    row->m_Have = Cell("Have", *object, 3, 18.0f);
    return row;
}

void IngredientHeader(GameObject& panel) {
    GameObject* header = MakeWidget("Ingredients", panel, TopLeft({12, 144}, {316, 30}));
    const char* names[4] = {"Need", "Item", "Total", "Have"};
    for (int i = 0; i < 4; ++i) Cell(names[i], *header, i, 15.0f)->text = names[i];
}

void BuildInspector(GameObject& root, const CraftingScreenSettings& settings, const InventoryScreen& inventory,
                    CraftingScreen& screen) {
    // The crafting window is centred at -70 and 560 wide, so its right edge is at 210; this one is
    // centred at 380 and 340 wide, so its left edge is at 210 too. Moving or resizing one window
    // calls for the same change in the other.
    Window* window = ManualWindow("Recipe Inspector", root, {380, 10}, {340, 520});
    screen.InspectorWindow = window;
    Image* panel = MakePanel("Inspector Panel", window->gameObject(), Fill(), kPanel);
    GameObject& p = panel->gameObject();
    auto* inspector = root.AddComponent<RecipeInspector>();
    inspector->m_Window = window;
    inspector->m_CraftingList = screen.List;
    inspector->m_ItemName = Label("Item Name", p, TopLeft({96, 14}, {232, 30}), 24.0f);
    inspector->m_Icon = MakePanel("Icon", p, TopLeft({12, 12}, {72, 72}), Color::White());
    inspector->m_Icon->raycastTarget = false;
    inspector->m_Description = Label("Description", p, TopLeft({12, 96}, {316, 40}), 14.0f);
    IngredientHeader(p);
    for (int i = 0; i < settings.IngredientRows; ++i) inspector->m_RequiredItemsTable.emplace_back(IngredientRow(p, i));
    inspector->m_TotalTime = Label("Total Time", p, TopLeft({12, 326}, {316, 28}), 20.0f);
    Button* down = MakeButton("AmountDown", p, TopLeft({12, 370}, {64, 56}), "-");
    inspector->m_DesiredAmount = Label("Desired Amount", p, TopLeft({84, 382}, {172, 32}), 24.0f, true);
    Button* up = MakeButton("AmountUp", p, TopLeft({264, 370}, {64, 56}), "+");
    Button* craft = MakeButton("CraftButton", p, TopLeft({12, 444}, {316, 62}), "Craft", {0.55f, 0.35f, 0.1f, 0.95f});
    down->onClick.AddPersistentListener(inspector, [inspector] { inspector->TryDecreaseAmount(); });
    up->onClick.AddPersistentListener(inspector, [inspector] { inspector->TryIncreaseAmount(); });
    craft->onClick.AddPersistentListener(inspector, [inspector] { inspector->Try_StartCrafting(); });
    inspector->m_Inventory = InventoryGrid(inventory);
    // The controller is optional here; without it the inspector is still built, but its panel is
    // not registered as a blocker.
    if (inventory.Controller) {
        // Pressing the inspector's buttons keeps the recipe selected.
        inventory.Controller->m_SelectionBlockers.emplace_back(p.GetComponent<RectTransform>());
    }
    screen.Inspector = inspector;
}

// An inactive child of the queue; the queue hides it when it first runs.
GameObject* QueueElementTemplate(GameObject& queue) {
    GameObject* root = MakeWidget("Queue Element", queue, TopLeft({0, 0}, {250, 34}));
    root->AddComponent<Image>()->color = kPanel;
    auto* element = root->AddComponent<QueueElement>();
    Image* icon = MakePanel("Icon", *root, TopLeft({2, 2}, {30, 30}), Color::White());
    icon->raycastTarget = false;
    element->m_Icon = icon;
    Text* text = Label("Remained Time", *root, TopLeft({38, 1}, {170, 20}), 15.0f);
    element->m_RemainedTime = text;
    // The track is the dark background and the bar its child stretched over it. The Filled type
    // lets the bar show progress by its fill amount, without a change of its rectangle.
    Image* track = MakePanel("Progress", *root, TopLeft({38, 23}, {170, 7}), {0, 0, 0, 0.6f});
    track->raycastTarget = false;
    Image* bar = MakePanel("Bar", track->gameObject(), Fill(), kAccent);
    bar->raycastTarget = false;
    bar->type = Image::Type::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    element->m_ProgressBar = bar;
    element->m_CancelButton = MakeButton("Cancel", *root, TopLeft({216, 2}, {30, 30}), "x", {0.6f, 0.15f, 0.1f, 0.9f});
    return root;
}

void BuildQueue(GameObject& root, const CraftingScreenSettings& settings, const InventoryScreen& inventory,
                CraftingScreen& screen) {
    // Each element takes 38 pixels, 34 for itself and 4 for the layout's spacing, so the default
    // of 8 gives a panel 304 high. Changing the template's height or the spacing means changing
    // this factor.
    const float height = 38.0f * static_cast<float>(settings.MaxQueueElements);
    GameObject* panel = MakeWidget("Crafting Queue", root, TopLeft({20, 136}, {250, height}));
    auto* layout = panel->AddComponent<LayoutGroup>();
    layout->settings.vertical = true;
    layout->settings.spacing = 4;
    auto* queue = panel->AddComponent<CraftingQueue>();
    queue->m_QueueElementTemplate = QueueElementTemplate(*panel);
    queue->m_QueueParent = &panel->transform();
    queue->m_MaxElements = settings.MaxQueueElements;
    queue->m_Inventory = InventoryGrid(inventory);
    screen.Queue = queue;
}

} // namespace

CraftingScreen CraftingScreen::Build(const InventoryScreen& inventory, const CraftingScreenSettings& settings) {
    CraftingScreen screen;
    // Without an inventory root there is nothing to attach to, so the caller gets a screen whose
    // references are all empty.
    if (!inventory.Root) return screen;
    // Held until Build returns, so the fields assigned after each AddComponent are in place by the
    // time the batch ends.
    World::Batch batch(*World::Current());
    GameObject* root = MakeWidget("Crafting Screen", *inventory.Root, Fill());
    // Right of the queue, which stays in view while the screen is open.
    Window* window = ManualWindow("Crafting Window", *root, {-70, 10}, {560, 520});
    screen.CraftingWindow = window;
    GameObject& content = MakePanel("Content", window->gameObject(), Fill(), kPanel)->gameObject();
    // The order matters: BuildTabs sets screen.Menu, BuildList reads it and sets screen.List, and
    // BuildInspector reads that. Swapping them would store empty references in the components.
    BuildTabs(*root, content, settings, screen);
    BuildList(*root, content, screen);
    BuildInspector(*root, settings, inventory, screen);
    BuildQueue(*root, settings, inventory, screen);

    auto* gui = root->AddComponent<CraftingGUI>();
    gui->window = window;
    gui->recipeInspector = screen.Inspector;
    gui->craftingQueue = screen.Queue;
    // The close button is shared with the inventory screen and may be absent, in which case the
    // GUI's field is left as it was.
    if (inventory.CloseButton) gui->closeButton = inventory.CloseButton->GetComponent<Button>();
    screen.Gui = gui;
    return screen;
}

} // namespace Emberwild::Content
