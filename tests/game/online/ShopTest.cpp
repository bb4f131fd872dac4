// The shop window: only priced items are offered, grouped under the tabs
// that cover their categories; a slot asks before it buys, and without a
// login nothing is bought.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/MessageManager.h"
#include "game/online/MoneyManager.h"
#include "game/online/PurchasesManager.h"
#include "game/online/gui/BuyWindow.h"
#include "game/online/gui/PurchasesList.h"
#include "game/online/gui/PurchasesMenu.h"

using namespace Engine;

namespace Emberwild::OnlineTest {
namespace {

// An absent price means the item is not for sale. With an empty displayName the shop shows the
// plain name, as it does for the Axe.
std::shared_ptr<ItemData> Offer(std::string name, std::optional<Purchase> price, std::string displayName = {}) {
    return std::make_shared<ItemData>(
        ItemDataDef{.Name = std::move(name), .DisplayName = std::move(displayName), .Purchase = price});
}

// Six items of which four can be sold: Leaf has no price and Twig costs 0. Purchase takes the
// price first and then the amount, so Wood is 50 pieces for 10 coins. Rope is the one item whose
// shown name differs from its own.
std::shared_ptr<ItemDatabase> ShopDatabase() {
    return std::make_shared<ItemDatabase>(std::vector<ItemCategory>{
        ItemCategory("Resources", {Offer("Wood", Purchase(10, 50)), Offer("Leaf", std::nullopt),
                                   Offer("Twig", Purchase(0, 5)), Offer("Rope", Purchase(5, 1), "Strong Rope")}),
        ItemCategory("Tools", {Offer("Axe", Purchase(150, 1))}),
        ItemCategory("Weapons", {Offer("Bow", Purchase(90, 1))})});
}

class ShopTest : public ::testing::Test {
protected:
    // Builds the window by hand: two tabs, a hidden list holding the slot template, and the shop,
    // menu, list, buy window and money on the root object. The references between them are set
    // before the only step, since that first frame is when the slots are built and the first tab
    // opens.
    void SetUp() override {
        const auto file = std::filesystem::temp_directory_path() / "emberwild-shop-test.sqlite";
        std::filesystem::remove(file);
        PlayerPrefs::Open(file);
        GameObject* root = GameObject::Create("Shop");
        GameObject* tabs = GameObject::Create("Tabs", &root->transform());
        auto* resources =
            GameObject::Create("Resources", &tabs->transform())
                ->AddComponent<GUISystem::CraftingCategory>("Resources", std::vector<std::string>{"Resources"});
        // One tab covers two categories here, so the filter has to compare against a list of names
        // and not a single one.
        tools = GameObject::Create("Tools", &tabs->transform())
                    ->AddComponent<GUISystem::CraftingCategory>("Tools and Weapons",
                                                                std::vector<std::string>{"Tools", "Weapons"});
        itemsList = GameObject::Create("List", &root->transform());
        // Hidden from the start, so a list found active after the step must have been shown by the
        // first tab.
        itemsList->SetActive(false);
        shop = root->AddComponent<PurchasesManager>();
        menu = root->AddComponent<PurchasesMenu>();
        menu->m_FirstSelected = resources;
        menu->itemsList = itemsList;
        GameObject* slotObject = GameObject::Create("Purchase Slot", &itemsList->transform());
        auto* slot = slotObject->AddComponent<PurchaseSlot>();
        slot->m_PurchaseName = GameObject::Create("Name", &slotObject->transform())->AddComponent<Text>();
        slot->m_PriceHolder = GameObject::Create("Price", &slotObject->transform())->AddComponent<Text>();
        // The template is inactive as well: it is copied for each offer and must not appear as a
        // slot of its own.
        slotObject->SetActive(false);
        list = root->AddComponent<PurchasesList>();
        list->m_PurchasesManager = shop;
        list->m_PurchasesMenu = menu;
        list->m_PurchaseTemplate = slot;
        list->m_Database = ShopDatabase();
        GameObject* box = GameObject::Create("Ask", &root->transform());
        // The window component sits on the root and not on the box, so it stays active while the
        // box it shows and hides is inactive.
        ask = root->AddComponent<BuyWindow>();
        ask->purchasesManager = shop;
        ask->message = box;
        ask->description = box->AddComponent<Text>();
        box->SetActive(false);
        money = root->AddComponent<MoneyManager>();
        shop->m_BuyWindow = ask;
        shop->moneyManager = money;
        shop->m_PurchasesList = list;
        GameObject::Create("Messages")->AddComponent<MessageManager>();
        loop.Step();
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Gives the item names, not the shown names, of the active slots in list order; Rope therefore
    // appears as "Rope" and not as "Strong Rope".
    std::vector<std::string> Visible() const {
        std::vector<std::string> names;
        for (const auto& slot : list->Slots())
            if (slot->gameObject().activeSelf()) names.push_back(slot->Result->Name());
        return names;
    }

    HeadlessLoop loop;
    PurchasesManager* shop = nullptr;
    PurchasesMenu* menu = nullptr;
    PurchasesList* list = nullptr;
    BuyWindow* ask = nullptr;
    MoneyManager* money = nullptr;
    GUISystem::CraftingCategory* tools = nullptr;
    GameObject* itemsList = nullptr;
};

TEST_F(ShopTest, OffersPricedItemsOnlyAndShowsTheSelectedTabsCategories) {
    ASSERT_EQ(list->Slots().size(), 4u) << "no slot for an item without a price or priced 0";
    struct Case {
        const char* item;
        const char* name;
        const char* price;
    };
    // The amount is added to the label only when more than one piece is sold: Wood gets x50, while
    // Rope and Axe, sold singly, show just their names.
    for (const Case& c : {Case{"Wood", "Wood <color=#ffffffff>x50</color>", "10 <color=#85BB65>$</color>"},
                          Case{"Rope", "Strong Rope", "5 <color=#85BB65>$</color>"},
                          Case{"Axe", "Axe", "150 <color=#85BB65>$</color>"}}) {
        // The lookup goes by item name, so "Rope" finds the slot labelled "Strong Rope".
        PurchaseSlot* slot = list->FindSlot(c.item);
        ASSERT_NE(slot, nullptr) << c.item;
        EXPECT_EQ(slot->gameObject().name(), std::string("Purchase Slot (") + c.item + ")");
        EXPECT_EQ(slot->m_PurchaseName->text, c.name);
        EXPECT_EQ(slot->m_PriceHolder->text, c.price);
    }
    EXPECT_EQ(list->FindSlot("Wood")->m_ItemAmount, 50);
    EXPECT_FALSE(list->m_PurchaseTemplate->gameObject().activeSelf()) << "the template hides again";
    EXPECT_TRUE(itemsList->activeSelf()) << "the first tab shows the list";
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Wood", "Rope"}));
    // Pressing the second tab must also hide Wood and Rope, which the first tab left visible.
    tools->Press();
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Axe", "Bow"})) << "a tab covering two categories";
}

TEST_F(ShopTest, ASlotAsksFirstNoForgetsItAndYesWithoutLoginBuysNothing) {
    // 500 coins cover the price of 10, so the refusal further down can come only from the missing
    // login. No frame is stepped: the balance itself changes at once, and only the label counts
    // towards it.
    money->SetBalanceFromServer(500);
    PurchaseSlot* wood = list->FindSlot("Wood");
    wood->Select();
    EXPECT_TRUE(ask->asking());
    // The question quotes the slot's label with its colour markup, so the player sees the amount
    // as well as the name.
    EXPECT_EQ(ask->description->text, "Do you really want to buy \"Wood <color=#ffffffff>x50</color>\"?");
    ask->Hide();
    EXPECT_FALSE(ask->asking());
    EXPECT_EQ(ask->description->text, "-");
    // Forgetting the slot matters as much as closing the box: a slot left behind could be bought
    // by a later Buy without a new question.
    EXPECT_FALSE(ask->inspectedSlot);

    const std::size_t before = MessageManager::History().size();
    wood->Select();
    // Buy closes the box even though the purchase fails. The failure leaves one message, the full
    // 500 coins and a shop that is not busy, so another attempt is possible.
    ask->Buy();
    EXPECT_FALSE(ask->asking());
    ASSERT_EQ(MessageManager::History().size(), before + 1);
    EXPECT_EQ(MessageManager::History().back().text, PurchasesManager::kNoConnection);
    EXPECT_EQ(money->money, 500);
    EXPECT_FALSE(shop->busy());
}

TEST_F(ShopTest, TooFewCoinsFlashWithoutAnyBox) {
    // 20 coins are short of the Axe's 150. There is no login either, yet no connection message is
    // added, so the lack of coins has to be noticed before the login is looked at.
    money->SetBalanceFromServer(20);
    const std::size_t before = MessageManager::History().size();
    list->FindSlot("Axe")->Select();
    ask->Buy();
    EXPECT_EQ(MessageManager::History().size(), before);
    EXPECT_EQ(money->money, 20);
}

} // namespace
} // namespace Emberwild::OnlineTest
