/*
 * Builds the shop under the inventory's root and wires its parts together. PurchasesManager is the
 * centre: it is given the window, menu, list, balance and confirmation, and the shop button opens
 * it. The components sit on the shop's root object, while their widgets lie in the window's
 * content or in the confirmation shade. Menu and manager must exist before the list, which keeps
 * pointers to both.
 */
#include "content/map/ShopScreen.h"

#include <string>
#include <vector>

#include "content/screens/InventoryScreen.h"
#include "content/screens/WindowAnimator.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/items/gui/CraftingCategory.h"
#include "game/online/MoneyManager.h"
#include "game/online/PurchasesManager.h"
#include "game/online/gui/BuyWindow.h"
#include "game/online/gui/PurchaseSlot.h"
#include "game/online/gui/PurchasesList.h"
#include "game/online/gui/PurchasesMenu.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr Color kPanel{0.05f, 0.05f, 0.05f, 0.9f};
constexpr Color kCell{0.12f, 0.12f, 0.12f, 0.85f};
constexpr Color kTab{0.16f, 0.16f, 0.16f, 0.9f};
constexpr Color kAccent{0.85f, 0.55f, 0.15f, 0.95f};
// The same green as the #85BB65 markup used for the coin signs: 0x85 / 255 is about 0.52. Change
// them together.
constexpr Color kGreen{0.52f, 0.73f, 0.40f, 1.0f}; // the coins' colour
// Most positions below are derived from this size, so the tabs, list and balance follow a change
// of width.
constexpr float kWidth = 660, kHeight = 540;

struct ShopTab {
    std::string DisplayName;
    std::vector<std::string> Categories; // item database categories
};

// The table is built on the first call and shared afterwards, so references to its entries stay
// valid.
const std::vector<ShopTab>& Tabs() {
    static const std::vector<ShopTab> tabs = {{"Resources", {"Resources"}},
                                              {"Food", {"Food"}},
                                              {"Tools and Weapons", {"Tools", "Weapons"}},
                                              {"Clothing and Placeables", {"Clothing", "Placeables"}}};
    return tabs;
}

void BuildTabs(GameObject& content, PurchasesMenu& menu) {
    GameObject* row = MakeWidget("Tabs", content, TopLeft({10, 64}, {kWidth - 20, 44}));
    // The highlight is made as a template and only handed to the menu; it is not placed in the tab
    // row here.
    GameObject* highlight = GameObject::CreateTemplate("Tab Highlight");
    highlight->AddComponent<RectTransform>();
    Image* glow = highlight->AddComponent<Image>();
    glow->color = kAccent;
    // The glow must not take taps meant for the tab it marks.
    glow->raycastTarget = false;
    // Four tabs share 640, so each gets 160. A panel is 156 wide, which leaves a gap of 4 before
    // the next.
    const float width = (kWidth - 20) / static_cast<float>(Tabs().size());
    for (std::size_t i = 0; i < Tabs().size(); ++i) {
        const ShopTab& tab = Tabs()[i];
        Image* back = MakePanel("Shop Tab (" + tab.DisplayName + ")", *row,
                                TopLeft({static_cast<float>(i) * width, 0}, {width - 4, 44}), kTab);
        auto* category = back->gameObject().AddComponent<GUISystem::CraftingCategory>(tab.DisplayName, tab.Categories);
        category->targetGraphic = back;
        category->colors.normal = kTab;
        category->colors.selected = {0.16f, 0.16f, 0.16f, 0.2f}; // see-through, so the highlight shows
        MakeLabel("Label", back->gameObject(), Fill(), tab.DisplayName, 16.0f);
        // The first entry of Tabs() becomes the menu's first selection, so the order of the table
        // matters.
        if (i == 0) menu.m_FirstSelected = category;
    }
    menu.m_SelectionHighlight = highlight;
}

PurchaseSlot* SlotTemplate(GameObject& list) {
    // At 620 the slot is 20 narrower than the list. Icon, name and price occupy 4 to 48, 60 to 460
    // and 470 to 610, so a longer name box would run into the price.
    Image* back = MakePanel("Purchase Slot", list, TopLeft({0, 0}, {kWidth - 40, 52}), kCell);
    auto* slot = back->gameObject().AddComponent<PurchaseSlot>();
    slot->targetGraphic = back;
    slot->colors.normal = kCell;
    slot->colors.highlighted = {0.2f, 0.2f, 0.2f, 0.9f};
    Image* icon = MakePanel("Icon", back->gameObject(), TopLeft({4, 4}, {44, 44}), Color::White());
    icon->raycastTarget = false;
    slot->m_IconHolder = icon;
    slot->m_PurchaseName = MakeLabel("Name", back->gameObject(), TopLeft({60, 11}, {400, 30}), "", 20.0f, false);
    slot->m_PriceHolder = MakeLabel("Price", back->gameObject(), TopLeft({470, 11}, {140, 30}), "", 20.0f, false);
    // The slot is a pattern living inside the list's own content, so it must be inactive or it
    // would show as an empty offer.
    back->gameObject().SetActive(false);
    return slot;
}

PurchasesList* BuildList(GameObject& root, GameObject& content, PurchasesManager& manager, PurchasesMenu& menu) {
    // Starts at 150, below the tabs and category name, and is 380 high, ending 10 above the
    // window's bottom edge.
    ScrollRect* scroll = MakeScrollList("Purchases List", content, TopLeft({10, 150}, {kWidth - 20, kHeight - 160}), 4);
    GameObject* items = &scroll->content->gameObject();
    auto* list = root.AddComponent<PurchasesList>();
    list->m_PurchasesManager = &manager;
    list->m_PurchasesMenu = &menu;
    list->m_ListTransform = scroll;
    list->m_PurchaseTemplate = SlotTemplate(*items);
    // The menu gets the whole scroll object, not the content that holds the slots.
    menu.itemsList = &scroll->gameObject();
    return list;
}

MoneyManager* BuildBalance(GameObject& root, GameObject& content) {
    // Right-aligned and ending at 600, so the number grows to the left and keeps its distance from
    // the coin sign at 604.
    Text* coins = MakeLabel("Coins", content, TopLeft({kWidth - 190, 14}, {130, 36}), "0", 28.0f, false);
    coins->alignment = TextAnchor::MiddleRight;
    coins->color = kGreen;
    MakeLabel("CoinsSign", content, TopLeft({kWidth - 56, 14}, {40, 36}), "<color=#85BB65>$</color>", 28.0f);
    auto* money = root.AddComponent<MoneyManager>();
    money->UIMoney = coins;
    return money;
}

BuyWindow* BuildConfirmation(GameObject& root, PurchasesManager& manager) {
    // The shade covers the shop while it asks, so nothing behind takes a tap.
    Image* shade = MakePanel("Buy Confirmation", root, Fill(), {0, 0, 0, 0.6f});
    // A child of the shade, so showing or hiding the shade takes the question and both buttons
    // along.
    Image* box =
        MakePanel("Buy Box", shade->gameObject(), At({0.5f, 0.5f}, {0, 0}, {460, 200}), {0.1f, 0.1f, 0.09f, 1});
    // Placed on the root because the shade is deactivated below, and a component on it would go
    // inactive with it.
    auto* ask = root.AddComponent<BuyWindow>();
    ask->purchasesManager = &manager;
    ask->message = &shade->gameObject();
    ask->description = MakeLabel("Description", box->gameObject(), TopLeft({20, 20}, {420, 90}), "-", 22.0f);
    MakeButton("BuyYes", box->gameObject(), TopLeft({40, 124}, {170, 56}), "Yes", {0.25f, 0.45f, 0.2f, 0.95f})
        ->onClick.AddListener(ask, &BuyWindow::Buy);
    MakeButton("BuyNo", box->gameObject(), TopLeft({250, 124}, {170, 56}), "No", {0.45f, 0.15f, 0.12f, 0.95f})
        ->onClick.AddListener(ask, &BuyWindow::Hide);
    shade->gameObject().SetActive(false);
    return ask;
}

GameObject* BuildShopButton(GameObject& root, PurchasesManager& manager) {
    Button* button = MakeButton("ShopButton", root,
                                {.anchorMin = {1, 1},
                                 .anchorMax = {1, 1},
                                 .pivot = {1, 1},
                                 .anchoredPosition = {-84, -16},
                                 .sizeDelta = {120, 56}},
                                "Shop <color=#85BB65>$</color>", {0.2f, 0.32f, 0.16f, 0.92f});
    // Tapping goes straight to the manager, so the manager has to exist before this button is
    // built.
    button->onClick.AddListener(&manager, &PurchasesManager::Open);
    // The inventory shows it while it is open.
    button->gameObject().SetActive(false);
    return &button->gameObject();
}

} // namespace

ShopScreen BuildShopScreen(const InventoryScreen& inventory) {
    ShopScreen shop;
    // Without an inventory root nothing is built and both references in the result stay empty;
    // callers must allow for that.
    if (!inventory.Root) return shop;
    // Needs a current world, as the pointer is dereferenced. The batch stays in scope until the
    // function returns, so it spans the whole construction.
    World::Batch batch(*World::Current());
    GameObject* root = MakeWidget("Shop Screen", *inventory.Root, Fill());
    auto* manager = root->AddComponent<PurchasesManager>();
    GUISystem::Window* window =
        WindowAnimator::ManualWindow("Shop Window", *root, At({0.5f, 0.5f}, {0, 0}, {kWidth, kHeight}));
    GameObject& content = MakePanel("Content", window->gameObject(), Fill(), kPanel)->gameObject();
    MakeLabel("ShopTitle", content, TopLeft({16, 14}, {300, 36}), "<color=#FFB347>SHOP</color>", 30.0f, false);
    // The menu, the list and the balance sit on the root, outside the window, so they
    // run (and the offers exist) before the window first opens.
    auto* menu = root->AddComponent<PurchasesMenu>();
    BuildTabs(content, *menu);
    menu->m_CategoryName = MakeLabel("Category Name", content, TopLeft({16, 112}, {400, 32}), "", 22.0f, false);
    manager->window = window;
    manager->m_PurchasesMenu = menu;
    manager->m_PurchasesList = BuildList(*root, content, *manager, *menu);
    manager->moneyManager = BuildBalance(*root, content);
    // Built after the window under the same root, so its shade lies over the shop.
    manager->m_BuyWindow = BuildConfirmation(*root, *manager);
    // The close button is the inventory's own and is optional; without it closeButton keeps its
    // default.
    if (inventory.CloseButton) manager->closeButton = inventory.CloseButton->GetComponent<Button>();
    shop.Manager = manager;
    // Parented to the inventory's root, beside the shop screen rather than inside it.
    shop.ShopButton = BuildShopButton(*inventory.Root, *manager);
    return shop;
}

} // namespace Emberwild::Content
