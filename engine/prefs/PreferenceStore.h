#pragma once
// A persistent key-value store of ints, floats and strings in one SQLite file
// (WAL mode). Reads and writes go to memory; Save() commits every change since
// the last one in a single transaction, so after a crash or a kill at any
// moment the file holds either the old or the new value of each key, never a
// mix of two saves. A value read with the wrong type reads as the default.
//
// Integrity: the file is checked (PRAGMA quick_check) when it opens. A file
// that verifies is copied to backups/prefs-1.sqlite (the older copies move to
// prefs-2 and prefs-3), and again every `backupInterval` of saving. A file
// that does not verify is kept as backups/damaged-<UTC time>.sqlite and the
// newest backup that verifies takes its place; integrity() tells the game.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace Engine {

class PreferenceStore {
public:
    struct Settings {
        bool backups = true;                      // keep backups/prefs-1..3 beside the file
        bool readOnly = false;                    // open an existing file for reading only (no backups)
        std::chrono::seconds backupInterval{600}; // between two backups while saving
    };
    enum class Integrity {
        Fresh,    // there was no file
        Verified, // the file verified and loaded
        Restored, // the file was damaged; a backup took its place (restoredFrom())
        Damaged,  // the file was damaged and no backup verified; the store starts empty
    };

    explicit PreferenceStore(std::filesystem::path file) : PreferenceStore(std::move(file), Settings{}) {}
    PreferenceStore(std::filesystem::path file, Settings settings);
    ~PreferenceStore(); // saves
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // The keys that begin with `prefix`, in key order.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits; false (error logged, changes kept for the next try) if the disk refused.
    bool Save();
    // Copies the committed file to backups/prefs-1 (temp file, fsync, rename), older ones moving down.
    bool Backup();

    // Takes `key` as `other` holds it (absent there: deleted here).
    void CopyKey(const PreferenceStore& other, std::string_view key);
    // Copies the committed file to backups/damaged-<UTC time>.sqlite (a record in it was refused).
    bool KeepDamagedCopy();

    // "key=value" lines of the keys (absent keys leave a line with no value), for record checks.
    std::string Canonical(const std::vector<std::string>& keys) const;

    bool isPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    Integrity integrity() const { return integrity_; }
    // UTC time of the backup that was restored, e.g. "2026-12-25 19:08 UTC"; empty unless Restored.
    const std::string& restoredFrom() const { return restoredFrom_; }
    std::filesystem::path backupFolder() const { return file_.parent_path() / "backups"; }
    // The backups that exist, newest first.
    std::vector<std::filesystem::path> BackupFiles() const;
    // A backup opened for reading, or null when it does not verify.
    static std::unique_ptr<PreferenceStore> OpenVerified(const std::filesystem::path& file);

private:
    enum class Type : int { Int = 0, Float = 1, String = 2 };
    struct Value {
        Type type;
        std::int64_t i = 0;
        double f = 0.0;
        std::string s;
    };

    bool Open();
    bool Verify();
    bool Load();
    void Close();
    void SetAside();
    bool RestoreNewestBackup();
    void Put(std::string_view key, Value v);
    bool Exec(const char* sql);
    bool WriteChanges();

    std::filesystem::path file_;
    Settings settings_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    Integrity integrity_ = Integrity::Fresh;
    std::string restoredFrom_;
    std::chrono::steady_clock::time_point lastBackup_{};
};

} // namespace Engine
