/*
 * Checks what is special to the SQLite file: the schema version stamped into it, the refusal of a
 * file with a newer stamp, and its permissions. The tests open the store on a path in a fresh temp
 * folder and then look at the file from outside, through the plain sqlite3 API or stat.
 */
#include "backend/store/SqliteSchema.h"
#include "backend/store/SqliteStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace Backend {
namespace {

// What only the SQLite file has: its schema version stamp.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("ew-sqlite-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path() const { return SqliteStore::PathInDataFolder(folder_.string()); }

    // Uses its own connection, so it sees what is really in the file. Returns -1 if no row can be
    // read. The statement is finalized first because sqlite3_close refuses a connection with open
    // statements.
    int ReadUserVersion() const {
        sqlite3* db = nullptr;
        sqlite3_open(Path().c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
        const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return version;
    }

    std::filesystem::path folder_;
};

TEST_F(SqliteStoreTest, NewFileCarriesTheSchemaVersionAndANewerOneIsRefused) {
    { SqliteStore store(Path()); }
    EXPECT_EQ(ReadUserVersion(), kSqliteSchemaVersion);
    { SqliteStore again(Path()); }
    EXPECT_EQ(ReadUserVersion(), kSqliteSchemaVersion) << "reopening migrates nothing";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    // Overwrites the stamp with 99 to pose as a file from a later schema.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(SqliteStore store(Path()), std::runtime_error);
}

TEST_F(SqliteStoreTest, NewFileAndItsJournalAreReadableByTheOwnerOnly) {
    // Stays open during the checks, since SQLite removes the "-wal" file when the last connection
    // closes. The login makes a write that creates it.
    SqliteStore store(Path());
    store.LoginCustomId("device", true);
    for (const std::string suffix : {"", "-wal"}) {
        struct stat info {};
        ASSERT_EQ(::stat((Path() + suffix).c_str(), &info), 0) << suffix;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << Path() + suffix;
    }
}

} // namespace
} // namespace Backend
