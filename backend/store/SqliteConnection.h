#pragma once

#include <string>

struct sqlite3;

namespace Backend {

// Owns one SQLite connection in WAL mode with a busy timeout, so the admin
// tool can work on the file while the server runs.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path); // throws std::runtime_error
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // For fixed statements only (no outside text ever reaches this).
    void Execute(const char* sql);
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE on construction, ROLLBACK unless Commit() was called.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteConnection& connection_;
    bool done_ = false;
};

} // namespace Backend
