#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Finalizes on every path out of a statement's scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (Open() && Load()) return;
    Close();
    if (std::filesystem::exists(file_, ec)) {
        auto aside = file_;
        aside += ".corrupt";
        Log::Error("[PlayerPrefs] - " + file_.string() + " is not a readable preference store; moved to " +
                   aside.string());
        std::filesystem::rename(file_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            auto side = file_;
            side += suffix;
            std::filesystem::remove(side, ec);
        }
    }
    values_.clear();
    if (Open() && Load()) return;
    Close();
    Log::Error("[PlayerPrefs] - cannot open " + file_.string() + "; preferences will not be kept");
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
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    // FULL: a commit is on disk before Save returns (power loss included).
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
           Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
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
            v.s.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 2)));
            break;
        }
        default: Log::Warning(std::string("[PlayerPrefs] - skipped key '") + key + "' of unknown type"); continue;
        }
        values_[key] = std::move(v);
    }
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

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_.emplace(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool PreferenceStore::Save() {
    if (!db_ || (dirty_.empty() && !clearAll_)) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (!WriteChanges() || !Exec("COMMIT")) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

bool PreferenceStore::WriteChanges() {
    if (clearAll_ && !Exec("DELETE FROM prefs")) return false;
    Statement upsert(db_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !remove) return false;
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? remove.stmt : upsert.stmt;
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
