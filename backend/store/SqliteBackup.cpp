/*
 * Copies a live SQLite store page by page into another file, and puts such a copy back. Both
 * directions share one path: open the two databases, run the online backup between their main
 * schemas, and let the owning handles close them. Take writes to a partial file, has Problem
 * examine it and then renames it, so `out` changes at the last step. Restore asks Problem about
 * the input first and calls Take on the current store before overwriting it. Failures inside
 * travel as exceptions, which Problem turns into text.
 */
#include "backend/store/SqliteBackup.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Backend::SqliteBackup {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database Open(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int status = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite can hand back a handle even when opening fails, so ownership is taken before the
    // status check. The throw below then still closes it, after its message has been read.
    Database owned(db);
    if (status != SQLITE_OK) {
        throw std::runtime_error("cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(status)));
    }
    // The server may hold a write for a moment; wait rather than fail.
    sqlite3_busy_timeout(db, 10000);
    return owned;
}

// Copies every page of `from` into `to` as one read of `from`.
void CopyPages(sqlite3* from, sqlite3* to, const std::string& what) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup == nullptr) throw std::runtime_error(what + ": " + sqlite3_errmsg(to));
    int status = SQLITE_OK;
    do {
        // A page count of -1 asks for the whole remainder in one call. Busy and locked results are
        // retried after 50 ms; another error ends the loop and is reported once the backup object
        // is released.
        status = sqlite3_backup_step(backup, -1);
        if (status == SQLITE_BUSY || status == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (status == SQLITE_OK || status == SQLITE_BUSY || status == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (status != SQLITE_DONE) throw std::runtime_error(what + ": " + sqlite3_errstr(status));
}

// Returns the first column of the first row, or SQLite's error message when there is no row to
// read. Callers compare the result with the one value they expect, so a failed query counts as a
// mismatch and its message explains why.
std::string SingleText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    std::string text;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* value = sqlite3_column_text(statement, 0);
        text = value ? reinterpret_cast<const char*>(value) : "";
    } else {
        text = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return text;
}

} // namespace

std::string Problem(const std::string& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return file + " is not a file";
    try {
        const Database db = Open(file, SQLITE_OPEN_READONLY);
        const std::string check = SingleText(db.get(), "PRAGMA integrity_check");
        if (check != "ok") return "the integrity check fails: " + check;
        if (SingleText(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'players'") !=
            "1") {
            return "it is not a backend store (no players table)";
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void Take(const std::string& store, const std::string& out) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(store, error)) throw std::runtime_error("no store at " + store);
    const std::string partial = out + ".partial";
    // A leftover from an interrupted run would otherwise be opened as an existing database.
    std::filesystem::remove(partial, error);
    {
        // The inner scope closes both handles before the copy is checked and renamed.
        const Database from = Open(store, SQLITE_OPEN_READONLY);
        const Database to = Open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ::chmod(partial.c_str(), 0600);
        CopyPages(from.get(), to.get(), "backup of " + store);
        // One self-contained file: no write-ahead log beside it.
        SingleText(to.get(), "PRAGMA journal_mode = DELETE");
    }
    if (const std::string problem = Problem(partial); !problem.empty()) {
        std::filesystem::remove(partial, error);
        throw std::runtime_error("the copy is unsound, not kept: " + problem);
    }
    std::filesystem::rename(partial, out);
}

void Restore(const std::string& in, const std::string& store) {
    if (const std::string problem = Problem(in); !problem.empty()) {
        throw std::runtime_error("refusing " + in + ": " + problem);
    }
    std::error_code error;
    // A failure in Take leaves by exception here, before the store is opened for writing. With no
    // store yet there is nothing to keep, and the create flag below makes the file.
    if (std::filesystem::is_regular_file(store, error)) Take(store, store + ".before-restore");
    const Database from = Open(in, SQLITE_OPEN_READONLY);
    const Database to = Open(store, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ::chmod(store.c_str(), 0600);
    CopyPages(from.get(), to.get(), "restore of " + in);
}

} // namespace Backend::SqliteBackup
