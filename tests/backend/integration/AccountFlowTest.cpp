/*
 * Drives a running server through the client library, the admin tool and, in the last test, raw
 * HTTP, and checks accounts, names, currency, tokens and stored data from outside. Await turns
 * each callback pair into an outcome holding either a value or an error. Many tests change state
 * with one tool and read it back with another, so a value must have reached the store and not just
 * the reply. Players are told apart by their custom id, and a second login with the same id must
 * reach the same account.
 */
#include "base/auth/MultiplayerToken.h"
#include "tests/backend/integration/ServiceFixture.h"

#include <httplib.h>

#include <ctime>
#include <set>

namespace Backend::Testing {
namespace {

class AccountFlowTest : public ServiceFixture {};

TEST_F(AccountFlowTest, NewCustomIdCreatesAnAccountAndTheSecondLoginFindsIt) {
    auto client = NewClient();
    // Both logins pass true for account creation, so the second one shows that the flag does not
    // make a duplicate when the id is known.
    const auto login = [&] {
        return Await<LoginResult>(*client,
                                  [&](auto ok, auto fail) { client->LoginWithCustomId("device-A", true, ok, fail); });
    };
    const auto first = login();
    const auto second = login();
    ASSERT_TRUE(first.value && second.value);
    EXPECT_TRUE(first.value->newlyCreated);
    EXPECT_FALSE(second.value->newlyCreated);
    EXPECT_EQ(first.value->playerId, second.value->playerId);
    EXPECT_FALSE(first.value->displayName);
    // A new account lists GD with a balance of 0; the currency is not left out of the map.
    EXPECT_EQ(first.value->currencies, (CurrencyMap{{"GD", 0}}));

    // With creation switched off, an unknown id must come back as an error and not as a new
    // account.
    const auto unknown = Await<LoginResult>(
        *client, [&](auto ok, auto fail) { client->LoginWithCustomId("device-B", false, ok, fail); });
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->error, "account_not_found");
}

TEST_F(AccountFlowTest, DisplayNameRuleAndTheStoredName) {
    auto client = LoggedInClient("device-A");
    const auto update = [&](const std::string& name) {
        return Await<std::string>(*client, [&](auto ok, auto fail) { client->UpdateDisplayName(name, ok, fail); });
    };
    // "  ab  " has six characters but only two once trimmed, so the length is judged after
    // trimming. 26 is one above the limit, and the 25 below is just within it.
    const std::string refused[] = {"  ab  ", "", std::string(26, 'x')};
    for (const auto& name : refused) {
        const auto outcome = update(name);
        ASSERT_TRUE(outcome.error) << "'" << name << "'";
        EXPECT_EQ(outcome.error->httpStatus, 400);
        EXPECT_EQ(outcome.error->message, "Display name must be 3-25 characters");
        // The report has to name the endpoint, so that a logged failure can be traced to its call.
        EXPECT_NE(outcome.error->report.find("/client/update_display_name"), std::string::npos);
    }
    EXPECT_EQ(update(std::string(25, 'y')).value, std::string(25, 'y'));
    // The reply carries the name as stored, without the outer spaces, so a caller should show the
    // reply and not its own input.
    EXPECT_EQ(update("  Survivor1234 ").value, "Survivor1234");
    // Logging in again reads the name from the account, and the refused names must not have
    // replaced it.
    const auto again =
        Await<LoginResult>(*client, [&](auto ok, auto fail) { client->LoginWithCustomId("device-A", true, ok, fail); });
    EXPECT_EQ(again.value->displayName, "Survivor1234");
}

TEST_F(AccountFlowTest, SubtractingMoreThanTheBalanceFailsAndLeavesIt) {
    std::string playerId;
    auto client = LoggedInClient("device-A", &playerId);
    ASSERT_EQ(Admin({"grant-currency", playerId, "GD", "10"}).exitCode, 0);
    const auto subtract = [&](std::int64_t amount) {
        return Await<std::int64_t>(*client,
                                   [&](auto ok, auto fail) { client->SubtractCurrency("GD", amount, ok, fail); });
    };
    const auto inventory = [&] {
        return Await<CurrencyMap>(*client, [&](auto ok, auto fail) { client->GetUserInventory(ok, fail); });
    };
    // The balance is 10, so 11 is the smallest amount that must fail. The inventory is read
    // afterwards to show that nothing was taken.
    const auto tooMuch = subtract(11);
    ASSERT_TRUE(tooMuch.error);
    EXPECT_EQ(tooMuch.error->error, "insufficient_funds");
    EXPECT_EQ(inventory().value->at("GD"), 10);
    // Zero is refused as an error and is not treated as a subtraction that does nothing.
    EXPECT_TRUE(subtract(0).error);
    // The reply is the new balance: 10 - 4 = 6. Taking the remaining 6 is allowed and ends at
    // exactly 0.
    EXPECT_EQ(subtract(4).value, 6);
    EXPECT_EQ(subtract(6).value, 0);
    EXPECT_EQ(inventory().value->at("GD"), 0);
}

TEST_F(AccountFlowTest, TokenVerifiesWithTheRoomServerRuleAndFailsWhenAlteredOrExpired) {
    std::string playerId;
    auto client = LoggedInClient("device-A", &playerId);
    const auto reply =
        Await<std::string>(*client, [&](auto ok, auto fail) { client->GetMultiplayerToken("rooms-app", ok, fail); });
    ASSERT_TRUE(reply.value);
    const std::string& token = *reply.value;
    const std::string secret = TokenSecret();
    const std::int64_t now = std::time(nullptr);

    // The verifier gets the expected application id and the time from the caller, so expiry can be
    // tested without waiting.
    const auto verify = [&](const std::string& t, std::int64_t at) {
        return Base::MultiplayerToken::Verify(t, "rooms-app", at, secret);
    };
    const auto check = verify(token, now);
    ASSERT_TRUE(check.Ok()) << check.Reason();
    // Points into check, which has to outlive it.
    const Base::TokenClaims* claims = &check.claims;
    EXPECT_EQ(claims->playerId, playerId);
    EXPECT_EQ(claims->applicationId, "rooms-app");
    EXPECT_GT(claims->expiresAt, now);
    // Expiry is exclusive: at the very second of expiresAt the token is already refused.
    EXPECT_EQ(verify(token, claims->expiresAt).error, Base::TokenError::Expired);
    std::string altered = token;
    // Half the position of the dot lies inside the payload part. Flipping the lowest bit there
    // changes one character, while the next case changes only the end of the signature.
    altered[token.find('.') / 2] ^= 1;
    EXPECT_FALSE(verify(altered, now).Ok());
    altered = token;
    altered.back() = altered.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(verify(altered, now).Ok());
    EXPECT_EQ(server_->ErrorOutput().find(secret), std::string::npos) << "the secret is never logged";
}

TEST_F(AccountFlowTest, TitleAndReadOnlyDataRoundTripFromTheAdminTool) {
    std::string playerId;
    auto client = LoggedInClient("device-A", &playerId);
    ASSERT_EQ(Admin({"set-title-data", "version_android", "1.4.0"}).exitCode, 0);
    ASSERT_EQ(Admin({"set-title-data", "UpdateTitle", "NEW"}).exitCode, 0);
    // The braces in {version} must come back untouched; neither the admin tool nor the server
    // fills them in.
    ASSERT_EQ(Admin({"set-title-data", "UpdateMessage", "Version {version} is out; get it!"}).exitCode, 0);
    ASSERT_EQ(Admin({"set-read-only-data", playerId, "isModerator", "true"}).exitCode, 0);
    EXPECT_EQ(Admin({"get-title-data", "UpdateTitle"}).out, "NEW\n");
    EXPECT_NE(Admin({"set-read-only-data", "NOPE", "isModerator", "true"}).exitCode, 0) << "unknown player";

    const auto title = Await<DataMap>(*client, [&](auto ok, auto fail) {
        client->GetTitleData({"version_android", "UpdateTitle", "UpdateMessage", "Missing"}, ok, fail);
    });
    // The requested key "Missing" has no entry in the reply; it is neither an error nor an empty
    // value.
    EXPECT_EQ(title.value, (DataMap{{"version_android", "1.4.0"},
                                    {"UpdateTitle", "NEW"},
                                    {"UpdateMessage", "Version {version} is out; get it!"}}));
    const auto own =
        Await<DataMap>(*client, [&](auto ok, auto fail) { client->GetReadOnlyData({"isModerator"}, ok, fail); });
    EXPECT_EQ(own.value, (DataMap{{"isModerator", "true"}}));
}

TEST_F(AccountFlowTest, DataSurviveAServerRestart) {
    std::string playerId;
    auto client = LoggedInClient("device-A", &playerId);
    Await<std::string>(*client, [&](auto ok, auto fail) { client->UpdateDisplayName("Keeper", ok, fail); });
    ASSERT_EQ(Admin({"grant-currency", playerId, "GD", "25"}).exitCode, 0);
    // Read before the restart for comparison. A new secret would make tokens signed earlier fail
    // to verify.
    const std::string secret = TokenSecret();

    RestartServer();
    EXPECT_EQ(TokenSecret(), secret);
    // A new client has no earlier login to lean on, so what it sees comes from the stored account.
    auto later = NewClient();
    const auto login =
        Await<LoginResult>(*later, [&](auto ok, auto fail) { later->LoginWithCustomId("device-A", true, ok, fail); });
    ASSERT_TRUE(login.value);
    EXPECT_FALSE(login.value->newlyCreated);
    EXPECT_EQ(login.value->playerId, playerId);
    EXPECT_EQ(login.value->displayName, "Keeper");
    EXPECT_EQ(login.value->currencies.at("GD"), 25);
    // The tool prints tab-separated columns: player id, custom id, display name and balances.
    EXPECT_NE(Admin({"list-players"}).out.find(playerId + "\tdevice-A\tKeeper\tGD=25"), std::string::npos);
}

TEST_F(AccountFlowTest, HundredConcurrentLoginsAllSucceed) {
    constexpr int kLogins = 100;
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed and nothing reallocates.
    std::vector<std::string> ids(kLogins);
    std::vector<std::thread> threads;
    for (int i = 0; i < kLogins; ++i) {
        // The index is copied because the loop changes i while the thread runs.
        threads.emplace_back([&, i] {
            httplib::Client http(server_->BaseUrl());
            http.set_connection_timeout(10);
            http.set_read_timeout(30);
            const std::string body = R"({"custom_id":"crowd-)" + std::to_string(i) + R"(","create_account":true})";
            const auto res = http.Post("/client/login_custom_id", body, "application/json");
            if (res && res->status == 200) ids[i] = nlohmann::json::parse(res->body).value("player_id", "");
        });
    }
    for (auto& thread : threads) thread.join();
    const std::set<std::string> distinct(ids.begin(), ids.end());
    // Failed logins leave an empty id, and these collapse into one entry: three failures would
    // give 97 ids plus "", so 98. The count also catches two clients sharing a player id.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kLogins));
    EXPECT_EQ(distinct.count(""), 0u) << "every login answered 200 with a player id";
}

} // namespace
} // namespace Backend::Testing
