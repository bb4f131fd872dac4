#pragma once
// A persistent key-value store of ints, floats and strings in one SQLite file
// (WAL mode). Reads and writes go to memory; Save() commits every change since
// the last one in a single transaction, so after a crash or a kill at any
// moment the file holds either the old or the new value of each key, never a
// mix of two saves. A value read with the wrong type reads as the default.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

namespace Engine {

class PreferenceStore {
public:
    // Opens or creates the file. A file that is not a readable store is moved
    // aside (".corrupt" suffix, error logged) and a new one started; if even
    // that fails the store lives in memory only.
    explicit PreferenceStore(std::filesystem::path file);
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
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits; false (error logged, changes kept for the next try) if the disk refused.
    bool Save();

    bool isPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

private:
    enum class Type : int { Int = 0, Float = 1, String = 2 };
    struct Value {
        Type type;
        std::int64_t i = 0;
        double f = 0.0;
        std::string s;
    };

    bool Open();
    bool Load();
    void Close();
    void Put(std::string_view key, Value v);
    bool Exec(const char* sql);
    bool WriteChanges();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
};

} // namespace Engine
