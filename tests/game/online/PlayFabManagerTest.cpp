// The account without a reachable backend: the cache stands in, nicknames
// and spends are decided on the device, a device without an identifier keeps
// one stored GUID, and a failed or skipped login says why.
#include "game/online/PlayFabManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/online/BackendService.h"

using namespace Engine;

namespace Emberwild::OnlineTest {
namespace {

// The size test comes first: it makes a short text answer false and keeps substr from throwing
// when from lies past the end.
bool AllOf(const std::string& text, std::size_t from, std::size_t count, const char* set) {
    return text.size() >= from + count && text.substr(from, count).find_first_not_of(set) == std::string::npos;
}

// Accepts the 8-4-4-4-12 form in lowercase hex only. Index 14 is the version digit, which must be
// 4, and index 19 the variant digit, one of 8, 9, a or b; the AllOf calls therefore start at 15
// and 20 to check the three digits after each. The length is tested first, so the fixed indexes
// stay in range.
bool IsGuidV4(const std::string& id) {
    const char* hex = "0123456789abcdef";
    return id.size() == 36 && id[8] == '-' && id[13] == '-' && id[18] == '-' && id[23] == '-' && id[14] == '4' &&
           std::string("89ab").find(id[19]) != std::string::npos && AllOf(id, 0, 8, hex) && AllOf(id, 9, 4, hex) &&
           AllOf(id, 15, 3, hex) && AllOf(id, 20, 3, hex) && AllOf(id, 24, 12, hex);
}

// Eight letters and four digits make 12 characters. The first digit may not be 0, so the number
// lies between 1000 and 9999.
bool IsSurvivorName(const std::string& name) {
    return name.size() == 12 && name.rfind("Survivor", 0) == 0 && name[8] != '0' && AllOf(name, 8, 4, "0123456789");
}

class PlayFabManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test's own name goes into the file name, so tests run side by side as separate
        // processes do not share a store.
        const auto file = std::filesystem::temp_directory_path() / ("emberwild-account-" + test + ".sqlite");
        std::filesystem::remove(file);
        PlayerPrefs::Open(file);
    }
    void TearDown() override {
        // The source is static and outlives the fixture, so a lambda set by one test must be taken
        // out before the next one asks for a device id.
        PlayFabManager::deviceIdSource = nullptr;
        PlayerPrefs::Close();
    }
    // The account as the game makes it, with a backend at `url` (none: no backend module).
    PlayFabManager& Start(const std::string& url = {}, const std::string& titleId = "emberwild") {
        // The service joins the world before the account is made and stepped, so the account can
        // find it on its first frame. An empty url leaves it out, which gives the offline account
        // most tests here use.
        if (!url.empty())
            loop.world().AddSystem<BackendService>(Backend::BackendClientSettings{titleId, url, 2.0, 2.0});
        PlayFabManager::Bootstrap();
        loop.Step();
        return *PlayFabManager::Instance;
    }

    // Declared before the loop, so the capture is in place when the loop is built and is destroyed
    // after it; messages from both ends of the loop's life are caught.
    LogCapture log;
    HeadlessLoop loop;
};

TEST_F(PlayFabManagerTest, WithoutTitleIdTheLoginIsSkippedAndTheCacheStandsIn) {
    // Both cache entries are written before the account exists, since they are what it must fall
    // back on once the login is skipped.
    PlayerPrefs::SetInt(PlayFabManager::CurrencyCachePrefKey, 40);
    PlayerPrefs::SetString(PlayFabManager::NicknameCachePrefKey, "Mira");
    std::vector<std::string> failures;
    GameObject* listener = GameObject::Create("Listener");
    PlayFabManager::Bootstrap(); // subscribers come before it first runs, as the lobby's do
    PlayFabManager& account = *PlayFabManager::Instance;
    // Two handlers under one listener, told apart by their numbers. Both must hear the failure, in
    // the order they were added.
    account.OnLoginFailed.Add({listener, 1, [&](const std::string& why) { failures.push_back("first " + why); }});
    account.OnLoginFailed.Add({listener, 2, [&](const std::string& why) { failures.push_back("second " + why); }});
    loop.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[PlayFab] TitleId is not set in PlayFabSharedSettings - skipping "
                                                "login. The game will run offline only."));
    EXPECT_EQ(failures, (std::vector<std::string>{"first TitleId not configured", "second TitleId not configured"}));
    EXPECT_FALSE(account.IsLoggedIn);
    EXPECT_EQ(account.CurrencyBalance, 40);
    EXPECT_EQ(account.DisplayName, "Mira");
    EXPECT_TRUE(account.LoginEnded());
}

TEST_F(PlayFabManagerTest, ADeadBackendFailsTheLoginOnceAndTheGameGoesOnOffline) {
    // Nothing is expected to listen on loopback port 1, so the connection fails without needing
    // any network.
    PlayFabManager& account = Start("http://127.0.0.1:1");
    // Frames alone do not give the request time to fail, so each pass also sleeps for real. 600
    // passes of 5 ms wait at least 3 seconds before the assertion below gives up.
    for (int i = 0; i < 600 && !account.LoginEnded(); ++i) {
        loop.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(account.LoginEnded());
    EXPECT_FALSE(account.IsLoggedIn);
    EXPECT_FALSE(account.LoginError().empty());
    int failures = 0;
    // Only the fixed start and end of the warning are matched, because the reason between them
    // depends on how the connection failed. The count must be exactly 1: a login that was retried
    // and reported again would raise it.
    for (const LogEntry& entry : log.entries())
        failures += entry.level == LogLevel::Warning && entry.text.starts_with("[PlayFab] Login failed: ") &&
                    entry.text.ends_with(". Continuing offline.");
    EXPECT_EQ(failures, 1);
}

TEST_F(PlayFabManagerTest, NicknamesOfflineAreTrimmedCheckedStoredAndAnnounced) {
    PlayFabManager& account = Start();
    std::vector<std::string> announced;
    account.OnDisplayNameUpdated.Add({this, 1, [&](const std::string& name) { announced.push_back(name); }});
    std::vector<std::pair<bool, std::string>> results;
    auto record = [&](bool ok, const std::string& text) { results.emplace_back(ok, text); };
    // After trimming, the three names have 2, 25 and 26 characters, so just the middle one is
    // within 3 to 25. No frame is stepped before the results are read: offline, the callback has
    // to run before SetNickname returns.
    account.SetNickname(" ab ", record);
    account.SetNickname("  " + std::string(25, 'n') + " ", record);
    account.SetNickname(std::string(26, 'n'), record);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], std::pair(false, std::string("Nickname must be 3-25 characters")));
    EXPECT_EQ(results[1], std::pair(true, std::string(25, 'n')));
    EXPECT_EQ(results[2].first, false);
    // The refused 26-character name came last, so this also shows that a refusal leaves the
    // current name, the stored name and the listeners alone.
    EXPECT_EQ(account.DisplayName, std::string(25, 'n'));
    EXPECT_EQ(PlayerPrefs::GetString(PlayFabManager::NicknameCachePrefKey), std::string(25, 'n'));
    EXPECT_EQ(announced, (std::vector<std::string>{std::string(25, 'n')}));
}

TEST_F(PlayFabManagerTest, ACachedNameTheRulesRefuseIsReplacedBySurvivorAndFourDigits) {
    // One character is below the minimum of 3, so a cached name is checked again when it is used,
    // not accepted because it was stored.
    PlayerPrefs::SetString(PlayFabManager::NicknameCachePrefKey, "x");
    PlayFabManager& account = Start();
    // A null pointer means that the server gave no name. The call then falls to the cache and, as
    // that is refused too, to a generated name.
    account.ResolveDisplayName(nullptr);
    EXPECT_TRUE(IsSurvivorName(account.DisplayName)) << account.DisplayName;
    const std::string fromServer = "Kestrel";
    // A name from the server takes the place of the generated one.
    account.ResolveDisplayName(&fromServer);
    EXPECT_EQ(account.DisplayName, "Kestrel");
}

TEST_F(PlayFabManagerTest, SpendingOfflineTakesOnlyWhatThereIs) {
    PlayerPrefs::SetInt(PlayFabManager::CurrencyCachePrefKey, 10);
    PlayFabManager& account = Start();
    std::vector<int> updates;
    account.OnCurrencyUpdated.Add({this, 1, [&](int balance) { updates.push_back(balance); }});
    std::vector<std::pair<bool, int>> results;
    auto record = [&](bool ok, int balance) { results.emplace_back(ok, balance); };
    // Starting from 10: spending 0 succeeds and leaves 10, spending 11 is refused and reports the
    // untouched 10, spending 4 succeeds and reports 6.
    account.SpendCurrency(0, record);
    account.SpendCurrency(11, record);
    account.SpendCurrency(4, record);
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, 10}, {false, 10}, {true, 6}}));
    // One update for three calls: neither the spend of 0 nor the refused one changes the balance,
    // so neither is announced.
    EXPECT_EQ(updates, (std::vector<int>{6}));
    EXPECT_EQ(PlayerPrefs::GetInt(PlayFabManager::CurrencyCachePrefKey), 6);
}

TEST_F(PlayFabManagerTest, ADeviceWithoutIdentifierKeepsOneStoredGuid) {
    // The text "n/a" is a platform's way of saying it has no identifier and must not be used as
    // one, or such devices would share an account.
    PlayFabManager::deviceIdSource = [] { return std::string("n/a"); };
    PlayFabManager& account = Start();
    const std::string first = account.GetDeviceId();
    EXPECT_TRUE(IsGuidV4(first)) << first;
    // The second call must return the stored GUID. A fresh one on each call would give the player
    // a new account at each login.
    EXPECT_EQ(account.GetDeviceId(), first);
    EXPECT_EQ(PlayerPrefs::GetString(PlayFabManager::CustomIdPrefKey), first);
    // Once the device does report an identifier, it wins over the GUID still in the store.
    PlayFabManager::deviceIdSource = [] { return std::string("0123abcd"); };
    EXPECT_EQ(account.GetDeviceId(), "0123abcd");
}

TEST_F(PlayFabManagerTest, ASecondAccountObjectGoesAway) {
    PlayFabManager& account = Start();
    // Held by Ref and not by a raw pointer, because the Ref turns empty when its object is
    // destroyed, and that is what is tested after the step.
    Ref<GameObject> second = GameObject::Create("Another");
    second->AddComponent<PlayFabManager>();
    loop.Step();
    EXPECT_FALSE(second);
    // The newcomer is the one to go; the first account keeps Instance, so references to it stay
    // valid.
    EXPECT_EQ(PlayFabManager::Instance, &account);
}

} // namespace
} // namespace Emberwild::OnlineTest
