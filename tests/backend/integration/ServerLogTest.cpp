// The host's view of the backend: one line per event on stderr, with time,
// level and channel, as text or as JSON lines, naming players by their id
// and never by a secret.
#include "tests/backend/integration/ServiceFixture.h"
#include "tests/support/ServerLogLine.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace Backend::Testing {
namespace {

// A login needs nothing but this id, so the log must not contain it any more than it may contain
// the token.
constexpr const char* kCustomId = "device-id-that-works-as-a-password";

// playerId and token stay empty when their call failed; log is the whole of stderr, read after the
// process has ended.
struct LoggedRun {
    std::string playerId;
    std::string token;
    std::string log;
};

LoggedRun LoginAndTakeAToken(const std::vector<std::string>& extraArgs) {
    TempFolder scratch;
    ServerProcess server(scratch.Path() / "data", scratch.Path(), extraArgs);
    BackendClient client(BackendClientSettings{"EMBERWILD", server.BaseUrl()});
    LoggedRun run;
    const auto login =
        Await<LoginResult>(client, [&](auto ok, auto fail) { client.LoginWithCustomId(kCustomId, true, ok, fail); });
    EXPECT_TRUE(login.value);
    if (login.value) run.playerId = login.value->playerId;
    const auto token =
        Await<std::string>(client, [&](auto ok, auto fail) { client.GetMultiplayerToken("rooms-app", ok, fail); });
    EXPECT_TRUE(token.value);
    if (token.value) run.token = *token.value;
    // The server is stopped before its stderr file is read, so lines written during shutdown are
    // in the log too. Code 0 also shows an orderly exit: death by SIGTERM itself would give 128 +
    // 15 = 143.
    EXPECT_EQ(server.Stop(), 0);
    run.log = server.ErrorOutput();
    return run;
}

void ExpectNoSecretIn(const LoggedRun& run) {
    EXPECT_FALSE(run.token.empty());
    // The part after the first dot is searched for on its own as well: for "aaa.bbb" the needles
    // are the custom id, "aaa.bbb" and "bbb". An empty token cannot slip through, since npos + 1
    // wraps to 0 and the empty needle is found at position 0.
    for (const std::string& secret : {std::string(kCustomId), run.token, run.token.substr(run.token.find('.') + 1)})
        EXPECT_EQ(run.log.find(secret), std::string::npos) << secret;
}

TEST(ServerLog, TextLinesCarryTimeLevelAndChannelAndTheLoginNamesOnlyThePlayerId) {
    const LoggedRun run = LoginAndTakeAToken({"--rooms-port", "0"});
    std::istringstream lines(run.log);
    std::vector<std::string> channels;
    bool login = false;
    for (std::string line; std::getline(lines, line);) {
        const auto parsed = ::Testing::ParseServerLogLine(line);
        ASSERT_TRUE(parsed) << line;
        channels.push_back(parsed->channel);
        // One matching line anywhere is enough. The text is compared as a whole, so a login line
        // with anything added to it does not count.
        login |= parsed->channel == "backend" && parsed->level == "Info" &&
                 parsed->text == "login of player " + run.playerId + " (new account)";
    }
    EXPECT_TRUE(login) << run.log;
    EXPECT_NE(std::find(channels.begin(), channels.end(), "rooms"), channels.end()) << run.log;
    ExpectNoSecretIn(run);
}

TEST(ServerLog, JsonFormatWritesOneParsableObjectPerLine) {
    const LoggedRun run = LoginAndTakeAToken({"--log-format=json"});
    std::istringstream lines(run.log);
    int logins = 0;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // With exceptions off, bad JSON gives a discarded value that is no object, so the check
        // below fails and shows the line.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(record.is_object()) << line;
        // The fields are joined into the layout of a text line, so one parser judges both formats.
        // An absent field becomes an empty string.
        ASSERT_TRUE(::Testing::ParseServerLogLine(record.value("time", "") + " " + record.value("level", "") + " " +
                                                  record.value("channel", "") + ": " + record.value("text", "")))
            << line;
        logins += record["text"] == "login of player " + run.playerId + " (new account)";
    }
    EXPECT_GT(count, 1);
    EXPECT_EQ(logins, 1) << run.log;
    ExpectNoSecretIn(run);
}

} // namespace
} // namespace Backend::Testing
