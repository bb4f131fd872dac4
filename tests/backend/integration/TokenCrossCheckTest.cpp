// The backend signs what the room service checks: the same bytes for the
// same claims, and a token from the running backend accepted by the room
// service's verifier with the secret the room service resolves itself.
#include "backend/auth/MultiplayerToken.h"
#include "net/auth/TokenVerifier.h"
#include "net/server/ServerSettings.h"
#include "tests/backend/integration/ServiceFixture.h"

#include <ctime>
#include <fstream>

namespace Backend::Testing {
namespace {

TEST(TokenCrossCheck, BothSidesProduceTheSameBytes) {
    const std::string secret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    const TokenClaims cases[] = {
        {"A1B2C3D4E5F60708", "rooms", 1800000000}, {"P", "app-id.with.dots", 0}, {"X", "\xC3\xA4pp", 9999999999}};
    for (const TokenClaims& c : cases) {
        EXPECT_EQ(CreateMultiplayerToken(secret, c),
                  Net::TokenVerifier::Issue(secret, {c.playerId, c.applicationId, c.expiresAt}))
            << c.applicationId;
    }
}

class TokenCrossCheckTest : public ServiceFixture {};

TEST_F(TokenCrossCheckTest, RoomServiceAcceptsTheBackendsTokenAndRefusesTampering) {
    std::string playerId;
    auto client = LoggedInClient("device-A", &playerId);
    const auto reply =
        Await<std::string>(*client, [&](auto ok, auto fail) { client->GetMultiplayerToken("rooms-app", ok, fail); });
    ASSERT_TRUE(reply.value);
    Net::ServerSettings rooms;
    rooms.dataDirectory = data_.string();
    const Net::TokenVerifier verifier(rooms.ResolveAuthSecret());
    const std::int64_t now = std::time(nullptr);

    const auto accepted = verifier.Verify(*reply.value, "rooms-app", now);
    ASSERT_TRUE(accepted.Ok()) << accepted.Reason();
    EXPECT_EQ(accepted.claims.playerId, playerId);
    EXPECT_EQ(verifier.Verify(*reply.value, "other-app", now).error, Net::TokenError::WrongApplication);
    EXPECT_EQ(verifier.Verify(*reply.value, "rooms-app", accepted.claims.expiresAt).error, Net::TokenError::Expired);
    std::string altered = *reply.value;
    altered[1] = altered[1] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(verifier.Verify(altered, "rooms-app", now).Ok());
}

TEST(TokenCrossCheck, HandWrittenSecretFileWithANewlineSignsWhatTheRoomServiceChecksAndAnOpenModeIsWarnedOf) {
    TempFolder scratch;
    const auto data = scratch.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "auth_secret") << "written-by-the-host-0123456789\n";
    std::filesystem::permissions(data / "auth_secret", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::others_read);
    ServerProcess server(data, scratch.Path());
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
    const auto check = Net::TokenVerifier(rooms.ResolveAuthSecret()).Verify(*token.value, "app", std::time(nullptr));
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
    const auto check =
        Net::TokenVerifier("shared-secret-for-both-services").Verify(*token.value, "", std::time(nullptr));
    ASSERT_TRUE(check.Ok()) << check.Reason();
    EXPECT_LE(check.claims.expiresAt, std::time(nullptr) + 600);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.StandardOutput().find("rooms: listening on 127.0.0.1:") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(server.StandardOutput().find("rooms: listening on 127.0.0.1:"), std::string::npos);
    EXPECT_EQ(server.Stop(), 0) << server.ErrorOutput();
}

} // namespace
} // namespace Backend::Testing
