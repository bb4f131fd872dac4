// The server and the admin tool on a PostgreSQL store (postgres_url): the
// same flows, and the data live in the database rather than the data folder.
#include "tests/backend/integration/ServiceFixture.h"
#include "tests/backend/store/PostgresCluster.h"

#include <fstream>

namespace Backend::Testing {
namespace {

// Two server runs share one database and one data folder. The inner block ends the first run
// before the second starts, so whatever the second login finds must have been stored outside the
// process.
TEST(PostgresService, AccountsAndBalancesLiveInTheDatabaseAcrossRestarts) {
    PostgresCluster cluster;
    const std::string url = cluster.NewDatabase();
    TempFolder scratch;
    const auto config = scratch.Path() / "server.conf";
    std::ofstream(config) << "postgres_url = " << url << "\n";
    const std::vector<std::string> args = {"--config", config.string()};
    // Both logins use the same device id and allow creation, so newlyCreated tells whether the
    // account was found or made anew.
    const auto login = [](ServerProcess& server) {
        BackendClient client(BackendClientSettings{"EMBERWILD", server.BaseUrl()});
        return Await<LoginResult>(client,
                                  [&](auto ok, auto fail) { client.LoginWithCustomId("device", true, ok, fail); });
    };

    std::string playerId;
    {
        ServerProcess server(scratch.Path() / "data", scratch.Path(), args);
        const auto first = login(server);
        ASSERT_TRUE(first.value) << (first.error ? first.error->report : "");
        EXPECT_TRUE(first.value->newlyCreated);
        playerId = first.value->playerId;
        // The admin tool writes straight to the database from its own process while the server is
        // running; the 40 is read back by the second run.
        const auto granted =
            RunProgram(EW_ADMIN_BINARY, {"--postgres", url, "grant-currency", playerId, "GD", "40"}, scratch.Path());
        EXPECT_EQ(granted.exitCode, 0) << granted.err;
    }
    // No SQLite file may appear in the data folder.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "data" / "backend.sqlite"));
    ServerProcess server(scratch.Path() / "data", scratch.Path(), args);
    const auto again = login(server);
    ASSERT_TRUE(again.value);
    EXPECT_FALSE(again.value->newlyCreated);
    EXPECT_EQ(again.value->playerId, playerId);
    EXPECT_EQ(again.value->currencies.at("GD"), 40);
    EXPECT_EQ(server.ErrorOutput().find(url), std::string::npos) << "the connection text is never logged";
}

} // namespace
} // namespace Backend::Testing
