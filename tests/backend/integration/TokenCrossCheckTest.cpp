// The backend issues what the room service admits: a token from the running
// backend passes the room server's admission with the secret the room
// service resolves itself, and every altered spelling of it is refused by
// both services alike.
#include "base/auth/MultiplayerToken.h"
#include "net/server/ServerSettings.h"
#include "net/server/TokenAdmission.h"
#include "tests/backend/integration/ServiceFixture.h"

#include <ctime>
#include <fstream>

namespace Backend::Testing {
namespace {

// Every text a single mistake or forgery turns a token into: each character
// replaced by every other base64url character, the dot and a few foreign
// ones; each truncation; extra segments; and well-signed payloads with an
// empty or split field.
std::vector<std::pair<std::string, std::string>> Mutations(const std::string& token, const std::string& secret) {
    // Besides the 64 base64url characters and the dot this holds five others. Three of them, = +
    // /, are the padding and the two special characters of plain base64, which a lenient decoder
    // might let through.
    static const std::string kReplacements = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.=+/| ";
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        for (const char c : kReplacements) {
            // The unchanged token is valid and would spoil the count of accepted forgeries.
            if (c == token[i]) continue;
            std::string altered = token;
            altered[i] = c;
            out.emplace_back("position " + std::to_string(i) + " -> '" + c + "'", altered);
        }
    }
    // Runs from the empty text up to the token without its last character; the full length is left
    // out because that is the token itself.
    for (std::size_t n = 0; n < token.size(); ++n) out.emplace_back("cut to " + std::to_string(n), token.substr(0, n));
    const std::size_t dot = token.find('.');
    // For a token "a.b" these are "a.b.", "a.b.b", ".a.b" and "a..b".
    for (const std::string& extra : {token + ".", token + "." + token.substr(dot + 1), "." + token,
                                     token.substr(0, dot) + ".." + token.substr(dot + 1)})
        out.emplace_back("extra segment: " + extra, extra);
    // The signatures of these are right, so a check of the signature alone would let them pass;
    // the fields themselves have to be checked. In "p|1|rooms-app|2000000000" the extra bar shifts
    // each later field by one.
    for (const char* payload : {"|rooms-app|2000000000", "p1||2000000000", "p1|rooms-app|", "p|1|rooms-app|2000000000",
                                "p1|rooms-app|2000000000|", "p1|rooms-app|2000000000x", "||"})
        out.emplace_back(std::string("signed '") + payload + "'", Base::MultiplayerToken::SignPayload(payload, secret));
    return out;
}

// The application id is the one the test asks a token for, so a refusal does not come from a
// mismatch between hello and token.
Net::Hello HelloWith(const std::string& token) {
    Net::Hello hello;
    hello.applicationId = "rooms-app";
    hello.authType = 1;
    hello.authParameters["token"] = token;
    return hello;
}

class TokenCrossCheckTest : public ServiceFixture {};

TEST_F(TokenCrossCheckTest, BothServicesAdmitTheIssuedTokenAndRefuseEverySingleChangeOfIt) {
    std::string playerId;
    auto client = LoggedInClient("device-A", &playerId);
    const auto reply =
        Await<std::string>(*client, [&](auto ok, auto fail) { client->GetMultiplayerToken("rooms-app", ok, fail); });
    ASSERT_TRUE(reply.value);
    // The secret is fetched in two ways: here as the raw bytes of the file, below as the room
    // settings resolve it from the same data folder. The token must pass with both.
    const std::string backendSecret = TokenSecret();
    Net::ServerSettings rooms;
    rooms.dataDirectory = data_.string();
    rooms.applicationId = "rooms-app";
    const std::string roomSecret = rooms.ResolveAuthSecret();
    // Both services get this one moment for all mutations, so they cannot disagree because the
    // clock moved on during the loop.
    const std::int64_t now = std::time(nullptr);
    const auto backendAccepts = [&](const std::string& token) {
        return Base::MultiplayerToken::Verify(token, "rooms-app", now, backendSecret).Ok();
    };
    const auto roomAccepts = [&](const std::string& token) {
        return Net::TokenAdmission::Check(HelloWith(token), rooms, roomSecret, now);
    };

    // The unaltered token has to pass first; otherwise the refusals in the loop would prove
    // nothing.
    ASSERT_TRUE(backendAccepts(*reply.value));
    const Net::TokenAdmission admitted = roomAccepts(*reply.value);
    ASSERT_TRUE(admitted.Admitted()) << admitted.refusal;
    EXPECT_EQ(admitted.userId, playerId);
    const auto mutations = Mutations(*reply.value, roomSecret);
    // Guards against a list that came out too short. A token character found in the replacement
    // list gives 69 changes and one cut, so 100 such characters give 6900 + 100 + 4 + 7 = 7011
    // entries, well above the 6000 asked for.
    ASSERT_GT(mutations.size(), 60u * reply.value->size());
    int acceptedByEither = 0;
    for (const auto& [what, token] : mutations) {
        const bool backend = backendAccepts(token);
        const bool room = roomAccepts(token).Admitted();
        EXPECT_EQ(backend, room) << what;
        // Equal answers are not enough, since both services could accept the same forgery; this
        // counts each token that at least one of them let in.
        acceptedByEither += backend || room;
    }
    EXPECT_EQ(acceptedByEither, 0);
    // The clock is set to exactly expiresAt, and the token must already be refused: the bound
    // itself is no longer valid.
    const auto expiry = Base::MultiplayerToken::Verify(*reply.value, "", now, roomSecret).claims.expiresAt;
    EXPECT_EQ(Net::TokenAdmission::Check(HelloWith(*reply.value), rooms, roomSecret, expiry).refusal,
              "the authentication token has expired");
    // Only the room server's own id changes. Hello and token still name rooms-app, and the clock
    // is back at now, so expiry cannot be the reason.
    rooms.applicationId = "other-app";
    EXPECT_EQ(Net::TokenAdmission::Check(HelloWith(*reply.value), rooms, roomSecret, now).refusal,
              "the authentication token was issued for another application");
}

TEST(TokenCrossCheck, HandWrittenSecretFileWithANewlineSignsWhatTheRoomServiceChecksAndAnOpenModeIsWarnedOf) {
    TempFolder scratch;
    const auto data = scratch.Path() / "data";
    std::filesystem::create_directories(data);
    // The file has to exist before the server starts. Its final newline is what a text editor
    // usually leaves, and both services must treat it alike for the token to verify below.
    std::ofstream(data / "auth_secret") << "written-by-the-host-0123456789\n";
    // This replaces the whole mode with 0604: the owner reads and writes, the group has no access,
    // others may read.
    std::filesystem::permissions(data / "auth_secret", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::others_read);
    ServerProcess server(data, scratch.Path());
    // The constructor returned once the port was printed, so the warning has to be in stderr by
    // then.
    EXPECT_NE(server.ErrorOutput().find("auth_secret can be read by other users"), std::string::npos)
        << server.ErrorOutput();
    EXPECT_EQ(server.ErrorOutput().find("written-by-the-host"), std::string::npos);
    BackendClient client(BackendClientSettings{"EMBERWILD", server.BaseUrl()});
    ASSERT_TRUE(
        Await<LoginResult>(client, [&](auto ok, auto fail) { client.LoginWithCustomId("d", true, ok, fail); }).value);
    const auto token =
        Await<std::string>(client, [&](auto ok, auto fail) { client.GetMultiplayerToken("app", ok, fail); });
    ASSERT_TRUE(token.value);
    Net::ServerSettings rooms;
    rooms.dataDirectory = data.string();
    // The secret comes from the room settings and not from the raw file, so this checks the path
    // the room service uses.
    const auto check =
        Base::MultiplayerToken::Verify(*token.value, "app", std::time(nullptr), rooms.ResolveAuthSecret());
    EXPECT_TRUE(check.Ok()) << check.Reason();
}

TEST(BothServices, OneProcessRunsRoomsAndBackendFromOneConfigFile) {
    TempFolder scratch;
    const auto config = scratch.Path() / "server.conf";
    // Keys of both services in one file; the secret is shared.
    std::ofstream(config) << "max_rooms = 10   # rooms\ntoken_lifetime_seconds = 600\n"
                             "auth_secret = shared-secret-for-both-services\n";
    ServerProcess server(scratch.Path() / "data", scratch.Path(), {"--rooms-port", "0", "--config", config.string()});
    BackendClient client(BackendClientSettings{"EMBERWILD", server.BaseUrl()});
    const auto login =
        Await<LoginResult>(client, [&](auto ok, auto fail) { client.LoginWithCustomId("device", true, ok, fail); });
    ASSERT_TRUE(login.value);
    const auto token =
        Await<std::string>(client, [&](auto ok, auto fail) { client.GetMultiplayerToken("rooms-app", ok, fail); });
    ASSERT_TRUE(token.value);
    // The secret is the literal from the config file, which shows that the backend signs with the
    // configured one.
    const auto check =
        Base::MultiplayerToken::Verify(*token.value, "", std::time(nullptr), "shared-secret-for-both-services");
    ASSERT_TRUE(check.Ok()) << check.Reason();
    // Holds however slow the run is: a token issued at 1000 expires at 1600, and a check at 1003
    // allows up to 1603. A lifetime much longer than the configured one would exceed it.
    EXPECT_LE(check.claims.expiresAt, std::time(nullptr) + 600);
    // The constructor waited only for the backend's port, so the line of the room service may come
    // later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.StandardOutput().find("rooms: listening on 127.0.0.1:") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(server.StandardOutput().find("rooms: listening on 127.0.0.1:"), std::string::npos);
    // One SIGTERM has to end both services, and in good order.
    EXPECT_EQ(server.Stop(), 0) << server.ErrorOutput();
}

} // namespace
} // namespace Backend::Testing
