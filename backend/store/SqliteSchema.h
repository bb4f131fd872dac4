#pragma once

namespace Backend {

class SqliteConnection;

// Brings the file to the newest schema version (PRAGMA user_version), one
// transaction per step. Throws when the file is newer than this build.
void MigrateSqliteSchema(SqliteConnection& connection);

inline constexpr int kSqliteSchemaVersion = 1;

} // namespace Backend
