/*
 * Runs the server and the admin tool as separate programs on a scratch folder to check backup and
 * restore. One test takes a backup while logins are still arriving and looks for the early ones in
 * a restored copy. The other offers unusable files to restore and checks that the current store
 * stays in place.
 */
#include "tests/backend/integration/ServiceFixture.h"

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>

namespace Backend::Testing {
namespace {

// 200 clients log in at once; the backup starts once some are acknowledged.
// The restored store must pass the integrity check and hold every login
// acknowledged before the backup began.
TEST(Backup, TakenDuringConcurrentLoginsRestoresEveryAcknowledgedLogin) {
    // Declared before the server, so it is destroyed after it and the folder outlives the process
    // using it.
    TempFolder scratch;
    const auto data = scratch.Path() / "data";
    // All 200 share 127.0.0.1, as players behind one NAT would.
    const auto config = scratch.Path() / "server.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server reads it.
    std::ofstream(config) << "max_connections_per_address = 0\n";
    auto server =
        std::make_unique<ServerProcess>(data, scratch.Path(), std::vector<std::string>{"--config", config.string()});
    constexpr int kClients = 200;
    std::mutex mutex;
    std::set<std::string> acknowledged;
    std::atomic<int> done{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            httplib::Client http(server->BaseUrl());
            const std::string id = "backup-device-" + std::to_string(i);
            const auto reply = http.Post("/client/login_custom_id",
                                         R"({"custom_id":")" + id + R"(","create_account":true})", "application/json");
            if (reply && reply->status == 200) {
                // The id is added only after a 200 reply, and before done goes up, so a counted
                // success is already in the set.
                std::lock_guard lock(mutex);
                acknowledged.insert(id);
            }
            ++done;
        });
    }
    while (done < kClients / 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Copied before the backup starts. Logins answered later may or may not be in the backup, so
    // only these can be demanded of it.
    std::set<std::string> before;
    {
        std::lock_guard lock(mutex);
        before = acknowledged;
    }
    const auto backup = scratch.Path() / "backup.sqlite";
    const auto taken =
        RunProgram(EW_ADMIN_BINARY, {"backup", "--data", data.string(), "--out", backup.string()}, scratch.Path());
    // Joined before the first ASSERT, because returning with unjoined threads would end the
    // program. After this the set can be read without the lock.
    for (auto& client : clients) client.join();
    EXPECT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_EQ(acknowledged.size(), static_cast<std::size_t>(kClients));
    ASSERT_GE(before.size(), static_cast<std::size_t>(kClients / 4));
    EXPECT_EQ(server->Stop(), 0);
    server.reset();

    const auto restoredData = scratch.Path() / "restored";
    std::filesystem::create_directories(restoredData);
    const auto restored = RunProgram(
        EW_ADMIN_BINARY, {"restore", "--data", restoredData.string(), "--from", backup.string()}, scratch.Path());
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    const auto players = RunProgram(EW_ADMIN_BINARY, {"--data", restoredData.string(), "list-players"}, scratch.Path());
    ASSERT_EQ(players.exitCode, 0) << players.err;
    // The tab closes the id, so "backup-device-1" is not found by way of "backup-device-10".
    for (const std::string& id : before) EXPECT_NE(players.out.find(id + "\t"), std::string::npos) << id;
}

TEST(Backup, RestoreRefusesAFileThatIsNoSoundStoreAndKeepsTheCurrentOne) {
    TempFolder scratch;
    const auto data = scratch.Path() / "data";
    { ServerProcess server(data, scratch.Path()); }
    const auto store = data / "backend.sqlite";
    const auto sizeBefore = std::filesystem::file_size(store);
    const auto garbage = scratch.Path() / "garbage.sqlite";
    std::ofstream(garbage) << std::string(4096, 'x');
    const auto empty = scratch.Path() / "empty.sqlite";
    // The scratch folder itself holds no backend.sqlite, so the backup fails and must leave no
    // output file. The loop below relies on that: it expects "is not a file" for this path.
    const auto made = RunProgram(
        EW_ADMIN_BINARY, {"--data", scratch.Path().string(), "--out", empty.string(), "backup"}, scratch.Path());
    EXPECT_EQ(made.exitCode, 1) << "no store in the scratch folder to back up";
    for (const auto& [file, says] : {std::pair{garbage, "integrity check"}, std::pair{empty, "is not a file"}}) {
        const auto refused =
            RunProgram(EW_ADMIN_BINARY, {"--data", data.string(), "restore", file.string()}, scratch.Path());
        EXPECT_EQ(refused.exitCode, 1) << file;
        EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    }
    EXPECT_EQ(std::filesystem::file_size(store), sizeBefore);
    // The refusal has to come before the current store is set aside, so no before-restore copy may
    // appear.
    EXPECT_FALSE(std::filesystem::exists(data / "backend.sqlite.before-restore"));
}

} // namespace
} // namespace Backend::Testing
