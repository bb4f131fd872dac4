/*
 * Wraps one prepared statement from compilation to release: values are bound, Step moves through
 * the rows, and the column readers look at the current row. Failures in preparing or stepping
 * become exceptions carrying the connection's message. The database handle is borrowed and must
 * outlive the statement.
 */
#include "backend/store/SqliteStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Backend {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("cannot prepare statement: ") + sqlite3_errmsg(db_));
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before the
    // statement runs.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("store statement failed: ") + sqlite3_errmsg(db_));
}

void SqliteStatement::Run() {
    while (Step()) {}
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The length comes from SQLite rather than a terminator, so embedded zero bytes survive. NULL
    // reads as an empty string; OptionalText keeps the two apart.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

std::optional<std::string> SqliteStatement::OptionalText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return Text(column);
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

// The count belongs to the connection, so read it right after Run, before another statement
// changes rows.
int SqliteStatement::Changes() const { return sqlite3_changes(db_); }

} // namespace Backend
