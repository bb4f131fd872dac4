/*
 * Keeps typed values in memory and mirrors them to SQLite in batches. The constructor opens,
 * checks and loads the file, and falls back in turn to a backup, a new empty file, and memory
 * alone. After that, getters read only values_, while changes go to values_ and are noted in
 * dirty_ or, for a full wipe, in clearAll_. Save turns the notes into one transaction and forgets
 * them only after the commit. db_ is null while no file is open; Save, Backup and KeepDamagedCopy
 * test it first.
 */
#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFiles.h"

namespace Engine {
namespace {

// Finalizes on every path out of a statement's scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // If the SQL does not compile, stmt stays null: the bool test then fails, and sqlite3_finalize
    // does nothing on null.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Settings settings)
    : file_(std::move(file)), settings_(settings) {
    std::error_code ec;
    if (settings_.readOnly) settings_.backups = false;
    // Asked before Open, which creates a missing file and would make a new store look like an
    // existing one.
    const bool existed = std::filesystem::exists(file_, ec);
    if (!settings_.readOnly && file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (Open() && Verify() && Load()) {
        integrity_ = existed ? Integrity::Verified : Integrity::Fresh;
        if (existed && settings_.backups) Backup();
        return;
    }
    // The handle must go before the file is copied, removed or replaced, and a Load that stopped
    // early may have left rows behind.
    Close();
    values_.clear();
    // A read-only store leaves the disk alone; its null db_ is how OpenVerified sees the failure.
    if (settings_.readOnly) return;
    if (existed) {
        SetAside();
        if (RestoreNewestBackup()) return;
        integrity_ = Integrity::Damaged;
    }
    // A failed restore may have left rows from its last attempt. integrity_ is Damaged here if a
    // file existed, and still Fresh otherwise.
    values_.clear();
    if (Open() && Load()) return;
    Close();
    Log::Error("[PlayerPrefs] - cannot open " + file_.string() + "; preferences will not be kept");
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenVerified(const std::filesystem::path& file) {
    auto store = std::make_unique<PreferenceStore>(file, Settings{false, true});
    return store->isPersistent() ? std::move(store) : nullptr;
}

// The damaged file is copied before anything can overwrite it, then cleared away with its log.
void PreferenceStore::SetAside() {
    std::error_code ec;
    std::filesystem::create_directories(backupFolder(), ec);
    const auto kept = backupFolder() / ("damaged-" + PrefsFiles::FileStamp() + ".sqlite");
    const bool copied = PrefsFiles::CopyFile(file_, kept);
    Log::Error("[PlayerPrefs] - " + file_.string() + " is not a readable preference store; " +
               (copied ? "kept as " + kept.string() : std::string("it could not be copied")));
    // The side files go too, because SQLite could replay an old log into the file that next takes
    // this name.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        auto side = file_;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
}

bool PreferenceStore::RestoreNewestBackup() {
    for (const auto& backup : BackupFiles()) {
        // The store made for this check is a temporary, destroyed before the copy below starts, so
        // the backup is closed by then.
        if (!OpenVerified(backup)) {
            Log::Warning("[PlayerPrefs] - backup " + backup.string() + " does not verify; trying an older one");
            continue;
        }
        if (!PrefsFiles::CopyFile(backup, file_)) continue;
        values_.clear();
        if (Open() && Verify() && Load()) {
            integrity_ = Integrity::Restored;
            restoredFrom_ = PrefsFiles::ShownTime(backup);
            Log::Warning("[PlayerPrefs] - restored " + file_.string() + " from " + backup.string());
            return true;
        }
        Close();
    }
    return false;
}

std::vector<std::filesystem::path> PreferenceStore::BackupFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (int i = 1; i <= 3; ++i) {
        auto path = backupFolder() / ("prefs-" + std::to_string(i) + ".sqlite");
        if (std::filesystem::exists(path, ec)) files.push_back(std::move(path));
    }
    return files;
}

bool PreferenceStore::Backup() {
    if (!db_ || settings_.readOnly) return false;
    // Set before the attempt, so after a failure Save waits a full backupInterval instead of
    // trying again on each commit.
    lastBackup_ = std::chrono::steady_clock::now();
    std::error_code ec;
    std::filesystem::create_directories(backupFolder(), ec);
    const auto folder = backupFolder();
    const auto fresh = folder / "prefs-new.sqlite";
    if (!PrefsFiles::CopyDatabase(db_, fresh)) {
        Log::Error("[PlayerPrefs] - could not write a backup in " + folder.string());
        return false;
    }
    // Oldest first: 2 becomes 3, then 1 becomes 2, so no copy is overwritten before it has moved.
    // A missing slot only sets ec, which the last rename replaces with its own result.
    for (int i = 2; i >= 1; --i)
        std::filesystem::rename(folder / ("prefs-" + std::to_string(i) + ".sqlite"),
                                folder / ("prefs-" + std::to_string(i + 1) + ".sqlite"), ec);
    std::filesystem::rename(fresh, folder / "prefs-1.sqlite", ec);
    return !ec;
}

void PreferenceStore::CopyKey(const PreferenceStore& other, std::string_view key) {
    auto it = other.values_.find(key);
    if (it == other.values_.end()) return DeleteKey(key);
    Put(key, it->second);
}

bool PreferenceStore::KeepDamagedCopy() {
    if (!db_) return false;
    std::error_code ec;
    std::filesystem::create_directories(backupFolder(), ec);
    const auto kept = backupFolder() / ("damaged-" + PrefsFiles::FileStamp() + ".sqlite");
    const bool copied = PrefsFiles::CopyDatabase(db_, kept);
    if (copied) Log::Warning("[PlayerPrefs] - kept a copy of " + file_.string() + " as " + kept.string());
    return copied;
}

// Puts the type number before the value and the length before a string: under key k, int 5 gives
// k=0:5, float 0.5 gives k=1:0.5 and string ab gives k=2:2:ab. The length keeps a string with line
// breaks from passing for further lines. Lines follow the order of `keys`, so another order gives
// another text.
std::string PreferenceStore::Canonical(const std::vector<std::string>& keys) const {
    std::string text;
    for (const std::string& key : keys) {
        text += key;
        text += '=';
        if (auto it = values_.find(key); it != values_.end()) {
            const Value& v = it->second;
            text += std::to_string(static_cast<int>(v.type)) + ':';
            char number[32];
            if (v.type == Type::Int) {
                text += std::to_string(v.i);
            } else if (v.type == Type::Float) {
                // Writes the shortest digits that read back as the same double. A float was
                // widened first, so 0.1f appears as 0.10000000149011612.
                const auto end = std::to_chars(number, number + sizeof number, v.f).ptr;
                text.append(number, end);
            } else {
                text += std::to_string(v.s.size()) + ':' + v.s;
            }
        }
        text += '\n';
    }
    return text;
}

PreferenceStore::~PreferenceStore() {
    Save();
    Close();
}

bool PreferenceStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Log::Error(std::string("[PlayerPrefs] - ") + (error ? error : "sqlite error") + " (" + sql + ")");
    sqlite3_free(error);
    return false;
}

bool PreferenceStore::Open() {
    const int flags = settings_.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLite may hand back a handle even when opening fails, so callers follow a false result with
    // Close.
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    // FULL: a commit is on disk before Save returns (power loss included).
    if (settings_.readOnly) return true;
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
           Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
}

// A torn or overwritten page fails here before any value is believed.
bool PreferenceStore::Verify() {
    Statement q(db_, "PRAGMA quick_check");
    if (!q) return false;
    const bool stepped = sqlite3_step(q.stmt) == SQLITE_ROW;
    const auto* result = stepped ? reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0)) : nullptr;
    return result && std::string_view(result) == "ok";
}

bool PreferenceStore::Load() {
    Statement q(db_, "SELECT key, type, value FROM prefs");
    if (!q) return false;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        if (!key) continue;
        Value v{static_cast<Type>(sqlite3_column_int(q.stmt, 1))};
        switch (v.type) {
        case Type::Int: v.i = sqlite3_column_int64(q.stmt, 2); break;
        case Type::Float: v.f = sqlite3_column_double(q.stmt, 2); break;
        case Type::String: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 2));
            // The byte count sets the length, so text with embedded zero bytes survives. It is
            // read after column_text, which settles the encoding being counted.
            v.s.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 2)));
            break;
        }
        // The continue moves on to the next row. The skipped row stays in the file, since its key
        // is not marked dirty.
        default: Log::Warning(std::string("[PlayerPrefs] - skipped key '") + key + "' of unknown type"); continue;
        }
        values_[key] = std::move(v);
    }
    // Another code means that reading stopped early, so a partly read table counts as a failure.
    return rc == SQLITE_DONE;
}

void PreferenceStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == Type::Int ? static_cast<int>(it->second.i) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == Type::Float ? static_cast<float>(it->second.f) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == Type::String ? it->second.s : std::string(defaultValue);
}

// The three setters and CopyKey end here. dirty_ is a set of keys without values, so ten changes
// to one key before a Save cost one write, with the last value.
void PreferenceStore::Put(std::string_view key, Value v) {
    values_.insert_or_assign(std::string(key), std::move(v));
    dirty_.emplace(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, {Type::Int, value}); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, {Type::Float, 0, value}); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, {Type::String, 0, 0.0, std::string(value)});
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> PreferenceStore::KeysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    // Matching keys lie together in the sorted map, so the scan can stop at the first mismatch.
    // For prefix a. among the keys a, a.x, a.y and b, it starts at a.x and stops at b.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key is noted in dirty_ though it has left values_; WriteChanges takes that combination
    // as a delete.
    dirty_.emplace(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier notes are moot once the table is emptied. Keys set after this are marked again and
    // written after the wipe.
    dirty_.clear();
    clearAll_ = true;
}

bool PreferenceStore::Save() {
    if (!db_ || settings_.readOnly || (dirty_.empty() && !clearAll_)) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (!WriteChanges() || !Exec("COMMIT")) {
        // Called directly rather than through Exec, so a rollback that finds no transaction left
        // logs nothing. dirty_ and clearAll_ keep their contents for the next Save.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    // Runs after COMMIT because a backup holds committed state; its failure does not change the
    // result of Save.
    if (settings_.backups && std::chrono::steady_clock::now() - lastBackup_ >= settings_.backupInterval) Backup();
    return true;
}

bool PreferenceStore::WriteChanges() {
    // The wipe precedes the writes, or it would remove keys set since DeleteAll.
    if (clearAll_ && !Exec("DELETE FROM prefs")) return false;
    Statement upsert(db_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !remove) return false;
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? remove.stmt : upsert.stmt;
        // A statement that has been stepped must be reset before it can be bound again.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            const Value& v = it->second;
            sqlite3_bind_int(s, 2, static_cast<int>(v.type));
            if (v.type == Type::Int)
                sqlite3_bind_int64(s, 3, v.i);
            else if (v.type == Type::Float)
                sqlite3_bind_double(s, 3, v.f);
            else
                sqlite3_bind_text(s, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(s) != SQLITE_DONE) {
            Log::Error(std::string("[PlayerPrefs] - could not write '") + key + "': " + sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

} // namespace Engine
