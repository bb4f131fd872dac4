/*
 * Opens a SQLite file with the settings the store relies on, and ties transactions to scopes. A
 * transaction object takes the write lock when built and rolls back when it goes out of scope
 * without a successful Commit, so early returns and exceptions undo partial work. The connection
 * must outlive its transactions, which keep a reference to it.
 */
#include "backend/store/SqliteConnection.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

namespace Backend {

SqliteConnection::SqliteConnection(const std::string& path) {
    // A custom id is all a login needs, so a new store is readable by its
    // owner only; SQLite gives its journal files the same mode.
    if (!path.empty() && path != ":memory:") {
        // O_EXCL makes this a no-op for an existing file, which keeps its mode.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) ::close(fd);
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open store " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, and the schema's REFERENCES clauses depend on it.
    Execute("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw std::runtime_error("store statement failed: " + message);
    }
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    connection_.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (done_) return;
    try {
        connection_.Execute("ROLLBACK");
    } catch (const std::exception& e) {
        std::cerr << "[backend] error: rollback failed: " << e.what() << '\n';
    }
}

void SqliteTransaction::Commit() {
    connection_.Execute("COMMIT");
    // Reached only if COMMIT succeeded; after a failed one the destructor still rolls back.
    done_ = true;
}

} // namespace Backend
