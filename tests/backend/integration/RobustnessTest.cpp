/*
 * Feeds the server, the admin tool and the client library input they must refuse, and checks that
 * each refusal is a defined error with a usable reason. The fixture tests talk to a running
 * server, by raw HTTP where the client library would not send such a request. The client tests
 * collect their outcome through callbacks that run inside Poll. The startup tests run the binaries
 * to their end and compare exit code and error output, with occupied ports held by a small socket
 * owner.
 */
#include "tests/backend/integration/ServiceFixture.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Gives these tests a suite name of their own; the server and the client helpers come from the
// fixture.
class RobustnessTest : public ServiceFixture {};

TEST_F(RobustnessTest, MalformedRequestsGetJsonErrorsAndTheServiceKeepsRunning) {
    httplib::Client http(server_->BaseUrl());
    struct Case {
        const char* path;
        std::string session;
        std::string body;
        int status;
        const char* error;
    };
    // The first five rows are bodies that fail as input: JSON cut short, bytes that are not UTF-8,
    // a lone surrogate, an array in place of an object, and fields of the wrong type. The next two
    // have no session and an invented one, then come two unknown paths. The last body is 70000
    // bytes of opening braces and must be refused for its size, with 413 and not 400.
    const Case cases[] = {
        {"/client/login_custom_id", "", "{\"custom_id\":", 400, "invalid_request"},
        {"/client/login_custom_id", "", "\xff\xfe{}", 400, "invalid_request"},
        {"/client/login_custom_id", "", R"({"custom_id":"\ud800"})", 400, "invalid_request"},
        {"/client/login_custom_id", "", "[1,2,3]", 400, "invalid_request"},
        {"/client/login_custom_id", "", R"({"custom_id":null,"create_account":"yes"})", 400, "invalid_request"},
        {"/client/inventory", "", "{}", 401, "not_authenticated"},
        {"/client/execute_function", "forged", R"({"function_name":"getFeedback"})", 401, "not_authenticated"},
        {"/client/unknown", "", "{}", 404, "not_found"},
        {"/nowhere", "", "{}", 404, "not_found"},
        {"/client/login_custom_id", "", std::string(70000, '{'), 413, "body_too_large"},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        // An empty session leaves the header out altogether, so a missing ticket and a forged one
        // are tested as different cases.
        if (!c.session.empty()) headers.emplace("X-Session", c.session);
        const auto res = http.Post(c.path, headers, c.body, "application/json");
        ASSERT_TRUE(res) << c.path << " " << c.body.substr(0, 40);
        EXPECT_EQ(res->status, c.status) << c.path << " " << c.body.substr(0, 40);
        const json reply = json::parse(res->body, nullptr, false);
        EXPECT_EQ(reply.value("error", ""), c.error) << c.path << " " << res->body;
    }
    // Asked after all the bad requests, to show that the same process still answers.
    const auto health = http.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_NE(server_->ErrorOutput().find("refused (401)"), std::string::npos) << "bad input is logged";
}

TEST_F(RobustnessTest, UnknownFunctionIsAScriptErrorTheClientSees) {
    auto client = LoggedInClient("device-A");
    const auto outcome = Await<ExecuteFunctionResult>(
        *client, [&](auto ok, auto fail) { client->ExecuteFunction("formatDisk", json::object(), ok, fail); });
    // The call itself succeeds, so the result arrives as a value; the script's failure is carried
    // inside it. A caller that looks only at the outer error would miss it.
    ASSERT_TRUE(outcome.value);
    ASSERT_TRUE(outcome.value->error);
    EXPECT_EQ(outcome.value->error->error, "function_not_found");
}

// The client does not stop the call for want of a login: it is the server's 401 that comes back,
// with the status in the report too.
TEST_F(RobustnessTest, ClientWithoutSessionReportsTheServerRefusal) {
    auto client = NewClient();
    const auto outcome = Await<CurrencyMap>(*client, [&](auto ok, auto fail) { client->GetUserInventory(ok, fail); });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->httpStatus, 401);
    EXPECT_EQ(outcome.error->error, "not_authenticated");
    EXPECT_NE(outcome.error->report.find("HTTP 401"), std::string::npos);
}

TEST(BackendClientOffline, NoTitleIdMeansEveryCallFailsOnTheNextPoll) {
    BackendClient client(BackendClientSettings{"", "http://127.0.0.1:1"});
    EXPECT_FALSE(client.IsConfigured());
    std::optional<BackendError> error;
    client.LoginWithCustomId(
        "d", true, [](const LoginResult&) { ADD_FAILURE() << "offline login succeeded"; },
        [&](const BackendError& e) { error = e; });
    // The failure is already certain here, yet it must wait for Poll, so that callers never see a
    // callback run inside the call that set it up.
    EXPECT_FALSE(error) << "callbacks only run inside Poll";
    // One callback delivered, and nothing left pending afterwards.
    EXPECT_EQ(client.Poll(), 1u);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "TitleId not configured");
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(BackendClientTransport, UnreachableOrUnusableBackendIsAnErrorNotACrash) {
    TempFolder scratch;
    // Take a free port by starting and stopping a server: nothing listens there afterwards.
    int port = 0;
    {
        // The block's end stops the server; only the port number outlives it.
        ServerProcess server(scratch.Path() / "data", scratch.Path());
        port = server.Port();
    }
    // The first two fail as transport errors: a port where nobody listens and a text that is no
    // URL. A URL with a scheme other than HTTP gets its own error code.
    const std::pair<std::string, const char*> cases[] = {
        {"http://127.0.0.1:" + std::to_string(port), "transport_error"},
        {"no url at all", "transport_error"},
        {"ftp://127.0.0.1:1", "invalid_base_url"},
    };
    for (const auto& [url, error] : cases) {
        BackendClient client(BackendClientSettings{"EMBERWILD", url, 2.0, 2.0});
        const auto outcome =
            Await<std::string>(client, [&](auto ok, auto fail) { client.GetMultiplayerToken("a", ok, fail); });
        ASSERT_TRUE(outcome.error) << url;
        // Zero because no HTTP reply was received, which sets these apart from a refusal by the
        // server.
        EXPECT_EQ(outcome.error->httpStatus, 0) << url;
        EXPECT_EQ(outcome.error->error, error) << url;
        EXPECT_NE(outcome.error->report.find("/client/multiplayer_token failed"), std::string::npos) << url;
    }
}

// A socket of the given type bound to a free loopback port, held open.
class TakenPort {
public:
    // Binds with port 0, so the system picks a free one, and getsockname then reads back which.
    // The object must outlive the program under test, since its destructor gives the port up
    // again.
    explicit TakenPort(int type) : fd_(::socket(AF_INET, type, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        // Only a stream socket can listen; for a datagram socket the bind alone occupies the port.
        if (type == SOCK_STREAM) ::listen(fd_, 1);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~TakenPort() { ::close(fd_); }
    std::string Port() const { return std::to_string(port_); }

private:
    int fd_;
    int port_ = 0;
};

TEST(ServerStartup, PortAlreadyInUseStopsWithTheReason) {
    TempFolder scratch;
    const TakenPort tcp(SOCK_STREAM);
    const TakenPort udp(SOCK_DGRAM);
    const std::string data = (scratch.Path() / "d").string();
    // The backend is tried against the TCP socket and the room service against the UDP one,
    // because each port is taken only for its own protocol.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--backend-port", tcp.Port(), "--data", data}, "cannot listen on 127.0.0.1:" + tcp.Port()},
        {{"--rooms-port", udp.Port(), "--data", data}, "cannot bind UDP 127.0.0.1:" + udp.Port()},
    };
    for (const auto& [args, says] : cases) {
        const auto result = RunProgram(EW_SERVER_BINARY, args, scratch.Path());
        EXPECT_EQ(result.exitCode, 1) << args[0];
        // The message must name the address and end with the system's own reason.
        EXPECT_NE(result.err.find(says + ": Address already in use"), std::string::npos) << result.err;
    }
}

// Exit code 2 stands for bad options or settings and 1 for a start that failed with acceptable
// ones, as in the last row, where the data path is an ordinary file. The config row has a valid
// secret line before the bad one, so the error must name the setting without showing its
// neighbour.
TEST(ServerStartup, BadConfigAndFlagsStopWithAClearReason) {
    TempFolder scratch;
    const auto config = scratch.Path() / "backend.conf";
    std::ofstream(config) << "auth_secret = do-not-print-me\ntoken_lifetime_seconds = soon\n";
    // A colon for the equals sign puts the secret into the key.
    const auto mistyped = scratch.Path() / "mistyped.conf";
    std::ofstream(mistyped) << "auth_secret: do-not-print-me = x\n";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"--backend-port", "0", "--data", (scratch.Path() / "d").string(), "--config", config.string()},
         2,
         "token_lifetime_seconds"},
        {{"--backend-port", "70000"}, 2, "--backend-port"},
        {{"--data", (scratch.Path() / "d").string()}, 2, "no service port"},
        {{"--frobnicate", "1"}, 2, "unknown option '--frobnicate'"},
        {{"--rooms-port", "0", "--config", mistyped.string()}, 2, "mistyped.conf:1: unknown setting"},
        {{"--rooms-port", "0", "--config", scratch.Path().string()}, 2, "cannot read config file"},
        {{"--backend-port", "0", "--data", config.string()}, 1, "backend did not start"},
    };
    for (const Case& c : cases) {
        const auto result = RunProgram(EW_SERVER_BINARY, c.args, scratch.Path());
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // Checked for every row; it matters most for the mistyped file, where the unknown key
        // itself holds the secret and the message may give only file and line.
        EXPECT_EQ(result.err.find("do-not-print-me"), std::string::npos);
    }
    const auto help = RunProgram(EW_SERVER_BINARY, {"--help"}, scratch.Path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--backend-port"), std::string::npos);
    // A mistyped data folder must be refused and must not be created, or the tool would report an
    // empty store as if it were the right one.
    const auto missing = scratch.Path() / "mistyped";
    const auto refused = RunProgram(EW_ADMIN_BINARY, {"--data", missing.string(), "list-players"}, scratch.Path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("does not exist"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
    const auto adminHelp = RunProgram(EW_ADMIN_BINARY, {"--help"}, scratch.Path());
    // The help has to name each of these commands.
    for (const char* verb : {"set-title-data", "get-title-data", "grant-currency", "set-read-only-data", "list-players",
                             "list-feedback"}) {
        EXPECT_NE(adminHelp.out.find(verb), std::string::npos) << verb;
    }
}

} // namespace
} // namespace Backend::Testing
