/*
 * Calls the backend's API inside the test process, with no HTTP in between: method, path, ticket
 * and body text go to Handle, and the status and JSON body come back. Tests log in first to get a
 * ticket, pass it to later calls and look into the store to see what really changed. The time
 * comes from a function handed to the API, so lifetimes are checked to the second without waiting.
 */
#include "base/auth/MultiplayerToken.h"
#include "backend/server/BackendLog.h"
#include "base/log/LogCapture.h"
#include "tests/backend/server/ApiFixture.h"

#include <mutex>

namespace Backend {
namespace {

using nlohmann::json;

class BackendApiTest : public ApiFixture {};

TEST_F(BackendApiTest, RequestsAreCheckedBeforeAnythingChanges) {
    const auto [playerId, ticket] = Login("device");
    // With a balance of 5, the request for 6 below is just one too many.
    store_.GrantCurrency(playerId, "GD", 5);
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* error;
    };
    const std::string name26(26, 'n');
    const std::string name25(25, 'n');
    // As many characters as name25, which is accepted, so only a limit on bytes can refuse this
    // one.
    std::string emoji25;
    for (int i = 0; i < 25; ++i) emoji25 += "\xF0\x9F\x94\xA5"; // 25 characters in 100 bytes
    // All cases run in order against one player, so accepted ones leave their mark for the checks
    // after the loop. "  ab  " has six characters but only two once trimmed, while "ÄÖÜ" has three
    // in six bytes. 18446744073709551615 is 2^64 - 1, which does not fit a signed 64-bit amount
    // and would turn into -1 if it were simply cast. An empty body is accepted for the inventory,
    // but an array or broken JSON is not.
    const Case cases[] = {
        {"/client/update_display_name", R"({"display_name":"  ab  "})", 400, "invalid_display_name"},
        {"/client/update_display_name", json{{"display_name", name26}}.dump(), 400, "invalid_display_name"},
        {"/client/update_display_name", json{{"display_name", name25}}.dump(), 200, nullptr},
        {"/client/update_display_name", R"({"display_name":"ÄÖÜ"})", 200, nullptr}, // characters, not bytes
        {"/client/update_display_name", R"({"display_name":7})", 400, "invalid_request"},
        // Names the room server's 64-byte nickname bound would refuse, or that hide or turn text.
        {"/client/update_display_name", json{{"display_name", emoji25}}.dump(), 400, "invalid_display_name"},
        {"/client/update_display_name", R"({"display_name":"ab\u0000cd"})", 400, "invalid_display_name"},
        {"/client/update_display_name", R"({"display_name":"abc\u202edef"})", 400, "invalid_display_name"},
        {"/client/update_display_name", R"({"display_name":"\u200b\u200b\u200b"})", 400, "invalid_display_name"},
        {"/client/subtract_currency", R"({"currency":"GD","amount":6})", 400, "insufficient_funds"},
        {"/client/subtract_currency", R"({"currency":"GD","amount":0})", 400, "invalid_request"},
        {"/client/subtract_currency", R"({"currency":"GD","amount":-3})", 400, "invalid_request"},
        {"/client/subtract_currency", R"({"currency":"GD","amount":1.5})", 400, "invalid_request"},
        {"/client/subtract_currency", R"({"currency":"GD","amount":"1"})", 400, "invalid_request"},
        {"/client/subtract_currency", R"({"currency":"GD","amount":18446744073709551615})", 400, "invalid_request"},
        {"/client/subtract_currency", R"({"amount":1})", 400, "invalid_request"},
        {"/client/multiplayer_token", R"({"application_id":"a|b"})", 400, "invalid_request"},
        {"/client/multiplayer_token", R"({})", 400, "invalid_request"},
        {"/client/title_data", R"({"keys":"version_android"})", 400, "invalid_request"},
        {"/client/title_data", R"({"keys":[1]})", 400, "invalid_request"},
        {"/client/execute_function", R"({"parameter":{}})", 400, "invalid_request"},
        {"/client/inventory", "[]", 400, "invalid_request"},
        {"/client/inventory", "{\"a\":", 400, "invalid_request"},
        {"/client/inventory", "", 200, nullptr},
        {"/client/no_such_call", "{}", 404, "not_found"},
    };
    for (const Case& c : cases) {
        // Goes to Handle directly, because Call takes a JSON value and could not send a body that
        // is empty or broken.
        const ApiResponse reply = api_.Handle("POST", c.path, ticket, c.body);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body << " -> " << reply.body.dump();
        // A null error marks the cases that succeed.
        if (c.error) {
            EXPECT_EQ(reply.body.value("error", ""), c.error) << c.path << " " << c.body;
            EXPECT_FALSE(reply.body.value("message", "").empty()) << c.path << " " << c.body;
        }
    }
    // No refused subtraction took anything, and the name is that of the last accepted change, so
    // the refused names after it were not stored.
    EXPECT_EQ(store_.GetCurrencies(playerId).at("GD"), 5);
    EXPECT_EQ(store_.FindPlayer(playerId)->displayName, "ÄÖÜ");
}

TEST_F(BackendApiTest, DisplayNameIsStoredTrimmed) {
    const auto [playerId, ticket] = Login("device");
    const ApiResponse reply = Call("/client/update_display_name", {{"display_name", "  Survivor1234\t"}}, ticket);
    // The whole body is compared, so the reply must hold the trimmed name and nothing else. The
    // tab at the end counts as space to trim.
    EXPECT_EQ(reply.body, json({{"display_name", "Survivor1234"}}));
    EXPECT_EQ(store_.FindPlayer(playerId)->displayName, "Survivor1234");
}

TEST_F(BackendApiTest, EveryCallButLoginNeedsALiveSession) {
    // A live session exists in the store, so the refusals below are about the ticket and not about
    // an empty store.
    Login("device");
    for (const std::string ticket : {"", "made-up-ticket"}) {
        for (const char* path : {"/client/inventory", "/client/multiplayer_token", "/client/execute_function"}) {
            const ApiResponse reply = Call(path, json::object(), ticket);
            EXPECT_EQ(reply.status, 401) << path << " with '" << ticket << "'";
            EXPECT_EQ(reply.body.value("error", ""), "not_authenticated");
        }
    }
    // Login without a ticket gets past the session check: the answer is 404 for the unknown
    // account and not 401.
    EXPECT_EQ(Call("/client/login_custom_id", {{"custom_id", "other"}}, "").status, 404) << "create_account absent";
}

TEST_F(BackendApiTest, SessionsExpire) {
    BackendConfig config;
    config.sessionLifetimeSeconds = 60;
    std::int64_t now = kNow;
    // A second API on the same store, with its own clock. The lambda holds now by reference, so
    // adding to now moves the time this API sees.
    BackendApi api(store_, config, "test-secret-0123456789", [&now] { return now; });
    const std::string ticket =
        api.Handle("POST", "/client/login_custom_id", "", R"({"custom_id":"d","create_account":true})")
            .body.value("session_ticket", "");
    // The session starts at kNow and lasts 60 seconds: at +59 it still works, at +60 it is over.
    // The call at +59 also shows that using a session does not prolong it.
    now += 59;
    EXPECT_EQ(api.Handle("POST", "/client/inventory", ticket, "{}").status, 200);
    now += 1;
    EXPECT_EQ(api.Handle("POST", "/client/inventory", ticket, "{}").status, 401);
}

TEST_F(BackendApiTest, TokenNamesTheSessionPlayerAndTheSecretNeverReachesTheLog) {
    // The capture has to start before the login, or the lines logged by the login would be missing
    // from the search.
    Base::LogCapture capture;
    const auto [playerId, ticket] = Login("device");
    // The body names another player, "X", but the token must carry the player the ticket belongs
    // to.
    const ApiResponse reply =
        Call("/client/multiplayer_token", {{"application_id", "rooms"}, {"player_id", "X"}}, ticket);
    // These two requests are refused, for a bad application id and for an unknown ticket, so the
    // log is searched after failures as well as after successes.
    Call("/client/multiplayer_token", {{"application_id", "a|b"}}, ticket);
    Call("/client/inventory", json::object(), "wrong-ticket");
    std::string logged;
    for (const Base::LogEntry& e : capture.entries()) logged += e.channel + ": " + e.text + "\n";

    const auto check =
        Base::MultiplayerToken::Verify(reply.body.value("token", ""), "rooms", kNow, "test-secret-0123456789");
    ASSERT_TRUE(check.Ok()) << check.Reason();
    const Base::TokenClaims* claims = &check.claims;
    EXPECT_EQ(claims->playerId, playerId);
    EXPECT_EQ(claims->applicationId, "rooms");
    // Exact to the second, because the fixture's clock stands still.
    EXPECT_EQ(claims->expiresAt, kNow + BackendConfig{}.tokenLifetimeSeconds);
    // An empty log would pass the search below without proving anything.
    EXPECT_FALSE(logged.empty());
    for (const std::string& secret : {std::string("test-secret-0123456789"), ticket, std::string("wrong-ticket")}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
}

TEST_F(BackendApiTest, SessionTicketIsStoredOnlyAsItsHash) {
    const auto [playerId, ticket] = Login("device");
    // 32 bytes are 256 bits; at 6 bits a character that takes 43 characters, without padding.
    EXPECT_EQ(ticket.size(), 43u) << "32 random bytes, base64url";
    // The store finds no session under the ticket itself, yet the call below succeeds with it, so
    // the API must turn the ticket into something else before the lookup.
    EXPECT_FALSE(store_.SessionPlayer(ticket, kNow));
    EXPECT_EQ(Call("/client/inventory", json::object(), ticket).status, 200);
}

} // namespace
} // namespace Backend
