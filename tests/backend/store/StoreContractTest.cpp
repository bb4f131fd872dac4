/*
 * Runs one set of tests against both the SQLite and the PostgreSQL store, so that the two keep the
 * same behaviour behind BackendStore. SetUp prepares the storage for the kind under test and
 * leaves a function in open_ that Open calls; the tests know nothing else about the kind. They
 * cover logins, currency arithmetic, feedback, sessions, and what is still there after the store
 * is closed and opened again.
 */
#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"
#include "tests/backend/store/PostgresCluster.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

namespace Backend {
namespace {

enum class Kind { Sqlite, Postgres };

// GoogleTest finds this by argument lookup and uses it to print the parameter by name in its
// output.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::Sqlite ? "Sqlite" : "Postgres"); }

// Opens the same store again on every call, so a test can check what
// survives a restart.
class StoreContractTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Sqlite) {
            folder_ = std::filesystem::temp_directory_path() / ("ew-store-" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
            const std::string path = SqliteStore::PathInDataFolder(folder_.string());
            // The path is captured by value because the function outlives this scope. The same
            // path on each call is what makes Open a reopening.
            open_ = [path] { return std::make_unique<SqliteStore>(path); };
        } else {
            cluster_ = std::make_unique<Testing::PostgresCluster>();
            // Made once per test, outside the lambda; a new database on each Open would lose what
            // the test wrote.
            const std::string url = cluster_->NewDatabase();
            open_ = [url] { return std::make_unique<PostgresStore>(url); };
        }
    }
    void TearDown() override {
        // The folder is set only for SQLite. A cluster is stopped by its own destructor when the
        // fixture goes, after the stores local to the test are closed.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    std::unique_ptr<BackendStore> Open() { return open_(); }

    std::filesystem::path folder_;
    std::unique_ptr<Testing::PostgresCluster> cluster_;
    std::function<std::unique_ptr<BackendStore>()> open_;
};

TEST_P(StoreContractTest, LoginCreatesOnlyWhenAskedAndOnlyOnce) {
    auto store = Open();
    // Must come before the creating calls: it shows that a login without the create flag neither
    // finds nor adds a player.
    EXPECT_FALSE(store->LoginCustomId("device-1", false));
    const auto first = store->LoginCustomId("device-1", true);
    const auto second = store->LoginCustomId("device-1", true);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->newlyCreated);
    EXPECT_FALSE(second->newlyCreated);
    EXPECT_EQ(first->player.id, second->player.id);
    EXPECT_EQ(store->ListPlayers().size(), 1u);
    // A new player already has a GD entry with 0, not an empty set of currencies.
    EXPECT_EQ(store->GetCurrencies(first->player.id), (Currencies{{"GD", 0}}));
}

TEST_P(StoreContractTest, SubtractNeverGoesBelowZeroAndRefusalChangesNothing) {
    auto store = Open();
    const std::string id = store->LoginCustomId("d", true)->player.id;
    store->GrantCurrency(id, "GD", 10);
    struct Case {
        std::int64_t amount;
        SubtractStatus status;
        std::int64_t balance;
    };
    // The cases run in order on one balance: 11, 0 and -5 are refused at 10, then 4 leaves 6, 6
    // leaves exactly 0, and 1 is refused. A negative amount must be refused because subtracting it
    // would add money.
    for (const Case c :
         {Case{11, SubtractStatus::InsufficientFunds, 10}, Case{0, SubtractStatus::InsufficientFunds, 10},
          Case{-5, SubtractStatus::InsufficientFunds, 10}, Case{4, SubtractStatus::Done, 6},
          Case{6, SubtractStatus::Done, 0}, Case{1, SubtractStatus::InsufficientFunds, 0}}) {
        const auto outcome = store->SubtractCurrency(id, "GD", c.amount);
        EXPECT_EQ(outcome.status, c.status) << "amount " << c.amount;
        EXPECT_EQ(outcome.balance, c.balance) << "amount " << c.amount;
        // Read back from the store, so the reported balance and the saved one cannot differ
        // unnoticed.
        EXPECT_EQ(store->GetCurrencies(id).at("GD"), c.balance);
    }
    EXPECT_EQ(store->SubtractCurrency(id, "XX", 1).status, SubtractStatus::InsufficientFunds) << "unknown currency";
}

TEST_P(StoreContractTest, GrantThatWouldOverflowIsRefusedWhole) {
    auto store = Open();
    const std::string id = store->LoginCustomId("d", true)->player.id;
    // One below the largest 64-bit value, so granting 2 goes over by exactly one. The balance must
    // then be unchanged, neither wrapped nor capped at the maximum.
    store->GrantCurrency(id, "GD", std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_THROW(store->GrantCurrency(id, "GD", 2), std::overflow_error);
    EXPECT_EQ(store->GetCurrencies(id).at("GD"), std::numeric_limits<std::int64_t>::max() - 1);
}

TEST_P(StoreContractTest, EverythingSurvivesReopening) {
    std::string id;
    std::string feedbackId;
    // Quotes, a statement end, an SQL comment, a backslash and a non-ASCII character: text that
    // comes back changed, or breaks the statement, if it is pasted into SQL instead of bound.
    const std::string hostile = "x'); DROP TABLE players; -- \"q\" ;\\ \xE2\x9C\x93";
    {
        // The inner scope closes this store before the second Open, so the checks below read what
        // was saved and not the memory of the first object.
        auto store = Open();
        id = store->LoginCustomId("d", true)->player.id;
        store->SetDisplayName(id, hostile);
        store->GrantCurrency(id, "GD", 7);
        store->SetTitleData("version_android", "1.2.3");
        store->SetReadOnlyData(id, "isModerator", "true");
        store->CreateSession(std::string(32, '\x01'), id, 2000000000);
        feedbackId = store->AddFeedback(FeedbackRecord{"", id, hostile, "bug", hostile}).id;
    }
    auto store = Open();
    EXPECT_EQ(store->FindPlayer(id)->displayName, hostile);
    EXPECT_EQ(store->GetCurrencies(id).at("GD"), 7);
    EXPECT_EQ(store->GetTitleData({"version_android", "missing"}), (StringMap{{"version_android", "1.2.3"}}));
    // An empty key list asks for all of the player's entries.
    EXPECT_EQ(store->GetReadOnlyData(id, {}), (StringMap{{"isModerator", "true"}}));
    // The second argument is the current time. The session holds at 1 and is over at 2000000000
    // itself, so the expiry is exclusive.
    EXPECT_EQ(store->SessionPlayer(std::string(32, '\x01'), 1), id);
    EXPECT_FALSE(store->SessionPlayer(std::string(32, '\x01'), 2000000000)) << "expired";
    EXPECT_FALSE(store->SessionPlayer(std::string(32, '\x02'), 1));
    const auto items = store->ListFeedback();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, feedbackId);
    EXPECT_EQ(items[0].message, hostile);
    EXPECT_EQ(items[0].playerId, id);
}

TEST_P(StoreContractTest, FeedbackKeepsOrderAndResolveDeleteReportMissingIds) {
    auto store = Open();
    // The empty id is filled in by the store, and the returned record carries it along with the
    // time stamp.
    const auto a = store->AddFeedback(FeedbackRecord{"", "P1", "", "general", "first"});
    const auto b = store->AddFeedback(FeedbackRecord{"", "P2", "", "general", "second"});
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.ts.empty());
    EXPECT_TRUE(store->ResolveFeedback(a.id));
    EXPECT_FALSE(store->ResolveFeedback("nope"));
    EXPECT_TRUE(store->DeleteFeedback(b.id));
    // The same id again: deleting reports whether an entry was there, so the second call is false.
    EXPECT_FALSE(store->DeleteFeedback(b.id));
    const auto items = store->ListFeedback();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].message, "first");
    EXPECT_TRUE(items[0].resolved);
}

TEST_P(StoreContractTest, ReadOnlyDataNeedsAnExistingPlayer) {
    auto store = Open();
    // Data for an unknown player must fail loudly instead of leaving a row that belongs to nobody.
    EXPECT_THROW(store->SetReadOnlyData("NOBODY", "isModerator", "true"), std::runtime_error);
}

// The lambda gives the test names a readable ending, such as "/Sqlite" in place of "/0".
INSTANTIATE_TEST_SUITE_P(Stores, StoreContractTest, ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const auto& info) { return info.param == Kind::Sqlite ? "Sqlite" : "Postgres"; });

} // namespace
} // namespace Backend
