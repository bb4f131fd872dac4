/*
 * Runs the real server as a child process and checks what its /metrics and /healthz tell an
 * operator. Each test starts a server, finds any extra port in the text the server prints, causes
 * a known amount of activity and compares the scraped figures with it. Figures may trail the
 * activity, so the scraping tests repeat the scrape for a bounded time before they judge the last
 * text. They also search that text for identifiers that must not appear in it.
 */
#include "tests/backend/integration/HeldSockets.h"
#include "tests/backend/integration/ServiceFixture.h"
#include "tests/backend/store/PostgresCluster.h"

#include <httplib.h>

#include "net/client/NetworkClient.h"

#include <chrono>
#include <functional>
#include <fstream>
#include <thread>

namespace Backend::Testing {
namespace {

using nlohmann::json;

int PortAfter(const std::string& output, const std::string& marker) {
    const auto at = output.find(marker);
    return at == std::string::npos ? 0 : std::stoi(output.substr(at + marker.size()));
}

// A new account's session and a room token for it; false when either call fails.
bool LogInWithToken(httplib::Client& api, const std::string& customId, json& session, json& token) {
    const auto login = api.Post("/client/login_custom_id",
                                json{{"custom_id", customId}, {"create_account", true}}.dump(), "application/json");
    // The result is empty when no reply came at all, so it has to be tested before the status is
    // read.
    if (!login || login->status != 200) return false;
    session = json::parse(login->body);
    // The second call depends on the first: the ticket just received is what names the player to
    // the server. session is already filled in if this call fails, token is not.
    const auto reply = api.Post("/client/multiplayer_token", {{"X-Session", session["session_ticket"]}},
                                R"({"application_id":"emberwild"})", "application/json");
    if (!reply || reply->status != 200) return false;
    token = json::parse(reply->body);
    return true;
}

// With metrics_port the figures leave the public port; they count what
// happened and never carry a ticket, a token or a player id.
TEST(Monitoring, MetricsOnTheirOwnPortCountLoginsAndTokensAndRevealNoSecrets) {
    TempFolder scratch;
    // Port 0 leaves the choice to the system, so parallel runs do not collide; the real number has
    // to be read from the output.
    ServerProcess server(scratch.Path() / "data", scratch.Path(), {"--metrics-port", "0", "--rooms-port", "0"});
    const int metricsPort = PortAfter(server.StandardOutput(), "metrics listening on 127.0.0.1:");
    ASSERT_GT(metricsPort, 0) << server.StandardOutput();

    httplib::Client api(server.BaseUrl());
    json session, tokenReply;
    ASSERT_TRUE(LogInWithToken(api, "watched", session, tokenReply));
    // One of the two 404 replies counted below under route "other"; the public /metrics request is
    // the second.
    api.Post("/client/made_up_call", "{}", "application/json");

    const auto hidden = api.Get("/metrics");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->status, 404) << "not on the public port when metrics_port is set";

    // A request is counted once its reply has gone out, which may be just
    // after the client read it: scrape until the last one shows, briefly.
    httplib::Client monitoring("127.0.0.1", metricsPort);
    std::string text;
    int scrapes = 0;
    for (; scrapes < 100; ++scrapes) {
        const auto scraped = monitoring.Get("/metrics");
        ASSERT_TRUE(scraped && scraped->status == 200);
        text = scraped->body;
        // MetricValue gives -1 while the series is absent, so the loop also waits for it to
        // appear. After 100 tries, about two seconds, it gives up and the expectations below
        // report the last text.
        if (MetricValue(text, R"(emberwild_backend_requests_total{route="other",status="404"})") >= 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(MetricValue(text, "emberwild_backend_logins_total"), 1);
    EXPECT_EQ(MetricValue(text, "emberwild_backend_tokens_issued_total"), 1);
    EXPECT_EQ(MetricValue(text, R"(emberwild_backend_requests_total{route="other",status="404"})"), 2) << text;
    // Four API requests, plus the earlier scrapes of this port that were counted by now.
    const double timed = MetricValue(text, R"(emberwild_backend_request_duration_seconds_count)");
    EXPECT_GE(timed, 4) << text;
    EXPECT_LE(timed, 4 + scrapes) << text;
    // The last entry is the custom id used for the login, so the name a client chose must stay out
    // as well.
    for (const std::string& secret :
         {session["session_ticket"].get<std::string>(), session["player_id"].get<std::string>(),
          tokenReply["token"].get<std::string>(), std::string("watched")}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(monitoring.Post("/client/login_custom_id", "{}", "application/json")->status, 404)
        << "the monitoring port serves no API";
    const auto health = monitoring.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200) << health->body;
}

TEST(Monitoring, HealthIs503WithTheReasonWhenTheStoreStopsAnswering) {
    // Held by pointer so that the test can end the database while the server that uses it is still
    // running.
    auto cluster = std::make_unique<PostgresCluster>();
    TempFolder scratch;
    const auto config = scratch.Path() / "server.conf";
    std::ofstream(config) << "postgres_url = " << cluster->NewDatabase() << "\n";
    ServerProcess server(scratch.Path() / "data", scratch.Path(), {"--config", config.string()});
    httplib::Client http(server.BaseUrl());
    // Shows that the server did reach the store, so the 503 below comes from losing it and not
    // from a bad start.
    ASSERT_EQ(http.Get("/healthz")->status, 200);
    cluster.reset();
    const auto health = http.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    const json reply = json::parse(health->body, nullptr, false);
    EXPECT_EQ(reply.value("error", ""), "unavailable") << health->body;
    EXPECT_EQ(reply.value("message", ""), "the store does not answer") << "the detail goes to the log only";
    // The client gets a fixed sentence; the log must carry the health check's own line.
    EXPECT_NE(server.ErrorOutput().find("health check: the store does not answer"), std::string::npos);
}

} // namespace
// The room service's figures join the same scrape: a player connected and in
// a room shows as a peer, a room and a player, with traffic both ways.
TEST(Monitoring, RoomServiceFiguresShareTheScrape) {
    TempFolder scratch;
    ServerProcess server(scratch.Path() / "data", scratch.Path(), {"--rooms-port", "0"});
    // The room service starts after the backend, whose line the fixture waited for.
    int roomsPort = 0;
    // Polls for at least five seconds in all; PortAfter returns 0 until the line is there.
    for (int i = 0; i < 500 && roomsPort == 0; ++i) {
        roomsPort = PortAfter(server.StandardOutput(), "rooms: listening on 127.0.0.1:");
        if (roomsPort == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(roomsPort, 0) << server.StandardOutput();

    httplib::Client api(server.BaseUrl());
    json session, tokenReply;
    ASSERT_TRUE(LogInWithToken(api, "roomer", session, tokenReply));
    const std::string playerId = session["player_id"];

    Net::ClientSettings settings;
    settings.server = {"127.0.0.1", static_cast<std::uint16_t>(roomsPort)};
    settings.applicationId = "emberwild";
    settings.connectTimeoutMs = 2000;
    Net::NetworkClient client(settings);
    client.SetNickname("roomer");
    // The room service gets the player id as the user name, together with the token the backend
    // issued for that player.
    client.SetAuthValues(
        {Net::AuthType::Custom, playerId, {{"username", playerId}, {"token", tokenReply["token"].get<std::string>()}}});
    // Runs the client's frames on this thread until the condition holds, for 500 rounds of at
    // least 5 ms, which is longer than the 2000 ms connect timeout. The condition is evaluated
    // once more for the return value, so it must bear being called again after it has come true.
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            client.DispatchFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    ASSERT_TRUE(client.ConnectUsingSettings());
    ASSERT_TRUE(pumpUntil([&] { return client.IsConnectedAndReady(); })) << server.StandardOutput();
    Net::RoomOptions options;
    options.maxPlayers = 4;
    ASSERT_TRUE(client.JoinOrCreateRoom("watched room", options));
    ASSERT_TRUE(pumpUntil([&] { return client.InRoom(); }));

    std::string text;
    // Each check makes a new scrape, and frames go on between them so that the client stays served
    // while the figures catch up. The result is ignored because the expectations below judge the
    // last text and print it. A failed scrape leaves the text empty, which reads as -1.
    pumpUntil([&] {
        const auto scraped = api.Get("/metrics");
        text = scraped && scraped->status == 200 ? scraped->body : "";
        return MetricValue(text, "emberwild_rooms_players") == 1;
    });
    EXPECT_EQ(MetricValue(text, "emberwild_rooms_connected_peers"), 1) << text;
    EXPECT_EQ(MetricValue(text, "emberwild_rooms_open"), 1) << text;
    EXPECT_EQ(MetricValue(text, "emberwild_rooms_players"), 1) << text;
    EXPECT_GT(MetricValue(text, "emberwild_rooms_messages_received_total"), 0) << text;
    EXPECT_GT(MetricValue(text, "emberwild_rooms_sent_bytes_total"), 0) << text;
    // Zero and not -1: the series has to be present before the first cut-off happens.
    EXPECT_EQ(MetricValue(text, R"(emberwild_rooms_cut_offs_total{cause="limit_exceeded"})"), 0) << text;
    EXPECT_EQ(text.find("watched room"), std::string::npos) << "no room names";
    EXPECT_EQ(text.find(playerId), std::string::npos) << "no player ids";
}

} // namespace Backend::Testing
