/*
 * Upgrades a store file one schema version at a time, using the number SQLite keeps in
 * user_version as the record of progress. Each step runs its SQL and stores the new number in the
 * same transaction, so a failure leaves the file at the previous version. The step array is sized
 * by kSqliteSchemaVersion, so raising that constant requires a matching new entry.
 */
#include "backend/store/SqliteSchema.h"

#include "backend/store/SqliteConnection.h"
#include "backend/store/SqliteStatement.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Backend {
namespace {

// Step n turns version n into version n + 1. Append, never edit: files in
// the field were made by the earlier steps.
constexpr std::array<const char*, kSqliteSchemaVersion> kSteps = {
    R"sql(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  custom_id TEXT NOT NULL UNIQUE,
  display_name TEXT,
  created_at INTEGER NOT NULL);
CREATE TABLE sessions (
  ticket_hash BLOB PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  expires_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX sessions_by_expiry ON sessions(expires_at);
CREATE TABLE currencies (
  player_id TEXT NOT NULL REFERENCES players(id),
  code TEXT NOT NULL,
  amount INTEGER NOT NULL CHECK (amount >= 0),
  PRIMARY KEY (player_id, code));
CREATE TABLE title_data (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL);
CREATE TABLE read_only_data (
  player_id TEXT NOT NULL REFERENCES players(id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, key));
CREATE TABLE feedback (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  player_id TEXT NOT NULL,
  nickname TEXT NOT NULL,
  category TEXT NOT NULL,
  message TEXT NOT NULL,
  version TEXT NOT NULL,
  platform TEXT NOT NULL,
  device TEXT NOT NULL,
  ts TEXT NOT NULL,
  resolved INTEGER NOT NULL DEFAULT 0);
)sql",
};

int ReadVersion(SqliteConnection& connection) {
    SqliteStatement statement(connection.Handle(), "PRAGMA user_version");
    return statement.Step() ? static_cast<int>(statement.Int(0)) : 0;
}

} // namespace

void MigrateSqliteSchema(SqliteConnection& connection) {
    SqliteTransaction check(connection);
    int version = ReadVersion(connection);
    // Ends this transaction before the loop, because SQLite does not nest BEGIN.
    check.Commit();
    if (version > kSqliteSchemaVersion) {
        throw std::runtime_error("store schema version " + std::to_string(version) +
                                 " is newer than this build understands (" + std::to_string(kSqliteSchemaVersion) +
                                 ")");
    }
    for (; version < kSqliteSchemaVersion; ++version) {
        SqliteTransaction step(connection);
        // Re-read inside the write lock: another process may have migrated meanwhile.
        if (ReadVersion(connection) != version) {
            // The loop's increment still runs after continue, hence one less. If version is 0 and
            // another process has reached 1, this sets 0, the increment gives 1 and the loop ends.
            // The untouched step transaction rolls back.
            version = ReadVersion(connection) - 1;
            continue;
        }
        connection.Execute(kSteps[static_cast<std::size_t>(version)]);
        connection.Execute(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
        step.Commit();
    }
}

} // namespace Backend
