// The balance on screen counts to each new value, and the shop refuses to
// sell without a login.
#include "game/online/MoneyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/MessageManager.h"
#include "game/online/PlayFabManager.h"
#include "game/online/PurchasesManager.h"

using namespace Engine;

namespace Emberwild::OnlineTest {
namespace {

// Each test gets an empty preference store, one white label and one manager drawing into it, so
// counting and colour can be read back from the text component.
class MoneyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = std::filesystem::temp_directory_path() / "emberwild-money-test.sqlite";
        // The file name is shared by the tests here, so the old file goes first; otherwise a
        // balance cached by one test would be the starting value of the next.
        std::filesystem::remove(file);
        PlayerPrefs::Open(file);
        GameObject* label = GameObject::Create("Money");
        Text* text = label->AddComponent<Text>();
        text->color = Color::White();
        money = label->AddComponent<MoneyManager>();
        // The label is assigned before the first step, so the manager already has its text when
        // frames begin to run.
        money->UIMoney = text;
        loop.Step();
    }
    void TearDown() override { PlayerPrefs::Close(); }
    // The values shown frame by frame until the count ends.
    std::vector<int> CountTo(int balance) {
        money->SetBalanceFromServer(balance);
        std::vector<int> shown;
        // The 400 frames bound a count that never settles, so such a count fails on its values
        // instead of hanging. An empty result means no count was running after the balance was
        // set.
        for (int frame = 0; frame < 400 && money->animated; ++frame) {
            loop.Step();
            shown.push_back(std::stoi(money->UIMoney->text));
        }
        return shown;
    }

    HeadlessLoop loop;
    MoneyManager* money = nullptr;
};

TEST_F(MoneyManagerTest, SmallChangesCountOneAFrameLargeOnesEaseAndEndExactly) {
    CountTo(100);
    // Five coins down take five frames of one each, then a sixth frame shows 95 again while the
    // count ends.
    EXPECT_EQ(CountTo(95), (std::vector<int>{99, 98, 97, 96, 95, 95}));
    CountTo(0);
    const std::vector<int> up = CountTo(1000);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.back(), 1000);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    EXPECT_GT(up.size(), 10u) << "eases over frames, not a jump";
    EXPECT_EQ(PlayerPrefs::GetInt(PlayFabManager::CurrencyCachePrefKey), 1000);
}

TEST_F(MoneyManagerTest, TooFewCoinsFlashRedAndFadeBack) {
    CountTo(5);
    // A price equal to the balance is affordable; only 6 against 5 is refused and starts the
    // flash.
    EXPECT_TRUE(money->CheckMoney(5));
    EXPECT_FALSE(money->CheckMoney(6));
    loop.Step();
    EXPECT_GT(money->UIMoney->color.r, 0.9f);
    EXPECT_LT(money->UIMoney->color.g, 0.2f);
    loop.Step(40);
    // Exact equality is meant: after the fade the label must be back at the white given in SetUp,
    // not merely near it.
    EXPECT_EQ(money->UIMoney->color, Color::White());
}

TEST_F(MoneyManagerTest, WithoutALoginTheShopSellsNothing) {
    // No BackendService is added to the world, so this account cannot log in.
    PlayFabManager::Bootstrap();
    loop.Step();
    CountTo(100);
    PurchasesManager* shop = GameObject::Create("Shop")->AddComponent<PurchasesManager>();
    shop->moneyManager = money;
    GameObject::Create("Messages")
        ->AddComponent<MessageManager>(); // a service without a screen still keeps its history
    // The history is reached without an instance, so only its growth is compared, not its absolute
    // size.
    const std::size_t before = MessageManager::History().size();
    const auto wood = std::make_shared<ItemData>(ItemDataDef{.Name = "Wood", .Purchase = Purchase(10, 50)});
    EXPECT_FALSE(shop->BuyItem(wood));
    ASSERT_EQ(MessageManager::History().size(), before + 1);
    EXPECT_EQ(MessageManager::History().back().title, "ERROR");
    EXPECT_EQ(MessageManager::History().back().text, PurchasesManager::kNoConnection);
    EXPECT_EQ(money->money, 100) << "no coins taken";
    const auto free = std::make_shared<ItemData>(ItemDataDef{.Name = "Leaf"});
    EXPECT_FALSE(shop->BuyItem(free)) << "not for sale";
}

} // namespace
} // namespace Emberwild::OnlineTest
