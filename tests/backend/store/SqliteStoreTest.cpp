#include "backend/store/SqliteStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace Backend {
namespace {

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("ew-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path() const { return SqliteStore::PathInDataFolder(folder_.string()); }

  std::filesystem::path folder_;
};

TEST_F(SqliteStoreTest, LoginCreatesOnlyWhenAskedAndOnlyOnce) {
  SqliteStore store(Path());
  EXPECT_FALSE(store.LoginCustomId("device-1", false));
  const auto first = store.LoginCustomId("device-1", true);
  const auto second = store.LoginCustomId("device-1", true);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->newlyCreated);
  EXPECT_FALSE(second->newlyCreated);
  EXPECT_EQ(first->player.id, second->player.id);
  EXPECT_EQ(store.ListPlayers().size(), 1u);
}

TEST_F(SqliteStoreTest, SubtractNeverGoesBelowZeroAndRefusalChangesNothing) {
  SqliteStore store(Path());
  const std::string id = store.LoginCustomId("d", true)->player.id;
  store.GrantCurrency(id, "GD", 10);
  struct Case {
    std::int64_t amount;
    SubtractStatus status;
    std::int64_t balance;
  };
  for (const Case c : {Case{11, SubtractStatus::InsufficientFunds, 10}, Case{0, SubtractStatus::InsufficientFunds, 10},
                       Case{-5, SubtractStatus::InsufficientFunds, 10}, Case{4, SubtractStatus::Done, 6},
                       Case{6, SubtractStatus::Done, 0}, Case{1, SubtractStatus::InsufficientFunds, 0}}) {
    const auto outcome = store.SubtractCurrency(id, "GD", c.amount);
    EXPECT_EQ(outcome.status, c.status) << "amount " << c.amount;
    EXPECT_EQ(outcome.balance, c.balance) << "amount " << c.amount;
    EXPECT_EQ(store.GetCurrencies(id).at("GD"), c.balance);
  }
  EXPECT_EQ(store.SubtractCurrency(id, "XX", 1).status, SubtractStatus::InsufficientFunds) << "unknown currency";
}

TEST_F(SqliteStoreTest, GrantThatWouldOverflowIsRefusedWhole) {
  SqliteStore store(Path());
  const std::string id = store.LoginCustomId("d", true)->player.id;
  store.GrantCurrency(id, "GD", std::numeric_limits<std::int64_t>::max() - 1);
  EXPECT_THROW(store.GrantCurrency(id, "GD", 2), std::overflow_error);
  EXPECT_EQ(store.GetCurrencies(id).at("GD"), std::numeric_limits<std::int64_t>::max() - 1);
}

TEST_F(SqliteStoreTest, EverythingSurvivesReopeningAndTheSchemaVersionIsRecorded) {
  std::string id;
  std::string feedbackId;
  {
    SqliteStore store(Path());
    id = store.LoginCustomId("d", true)->player.id;
    store.SetDisplayName(id, "Survivor1234");
    store.GrantCurrency(id, "GD", 7);
    store.SetTitleData("version_android", "1.2.3");
    store.SetReadOnlyData(id, "isModerator", "true");
    store.CreateSession(std::string(32, '\x01'), id, 2000000000);
    feedbackId = store.AddFeedback(FeedbackRecord{"", id, "n", "bug", "text"}).id;
  }
  SqliteStore store(Path());
  EXPECT_EQ(store.FindPlayer(id)->displayName, "Survivor1234");
  EXPECT_EQ(store.GetCurrencies(id).at("GD"), 7);
  EXPECT_EQ(store.GetTitleData({"version_android"}).at("version_android"), "1.2.3");
  EXPECT_EQ(store.GetReadOnlyData(id, {"isModerator"}).at("isModerator"), "true");
  EXPECT_EQ(store.SessionPlayer(std::string(32, '\x01'), 1), id);
  EXPECT_FALSE(store.SessionPlayer(std::string(32, '\x01'), 2000000000)) << "expired";
  ASSERT_EQ(store.ListFeedback().size(), 1u);
  EXPECT_EQ(store.ListFeedback()[0].id, feedbackId);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, RefusesAFileFromANewerBuild) {
  { SqliteStore store(Path()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_THROW(SqliteStore store(Path()), std::runtime_error);
}

TEST_F(SqliteStoreTest, FeedbackKeepsOrderAndResolveDeleteReportMissingIds) {
  SqliteStore store(Path());
  const auto a = store.AddFeedback(FeedbackRecord{"", "P1", "", "general", "first"});
  const auto b = store.AddFeedback(FeedbackRecord{"", "P2", "", "general", "second"});
  EXPECT_NE(a.id, b.id);
  EXPECT_FALSE(a.ts.empty());
  EXPECT_TRUE(store.ResolveFeedback(a.id));
  EXPECT_FALSE(store.ResolveFeedback("nope"));
  EXPECT_TRUE(store.DeleteFeedback(b.id));
  EXPECT_FALSE(store.DeleteFeedback(b.id));
  const auto items = store.ListFeedback();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].message, "first");
  EXPECT_TRUE(items[0].resolved);
}

}  // namespace
}  // namespace Backend
