#pragma once
// A record of the preference store (the player's or the world's): its keys,
// the key of its check (SHA-256 of the keys and their values, hex) and the
// format number every record is written with. A record whose check does
// not match was changed outside the game or torn on the disk: it is refused
// and the newest backup whose copy of the record verifies takes its place.
#include <string>
#include <vector>

namespace Engine {
class PreferenceStore;
}

namespace Emberwild {

class SaveRecord {
public:
    static constexpr const char* kFormatKey = "SAVE_FORMAT";
    static constexpr int kFormat = 1;

    enum class Status { Loaded, Absent, Restored, Refused, NotMaster };
    static const char* ToString(Status status); // "loaded", "absent", ...

    // `keys` are the record's keys without the check; "SAVE_FORMAT" is added to them. Every key that
    // begins with one of `prefixes` belongs to the record too (one per piece: "OBJLOOT3").
    SaveRecord(std::string checkKey, std::vector<std::string> keys, std::vector<std::string> prefixes = {});

    const std::string& checkKey() const { return checkKey_; }
    const std::vector<std::string>& keys() const { return keys_; }
    // The fixed keys, then the prefixed ones the store holds now.
    std::vector<std::string> KeysIn(const Engine::PreferenceStore& store) const;
    // Deletes the prefixed keys of the store that are not in `keep` (no commit).
    void RemoveOthers(Engine::PreferenceStore& store, const std::vector<std::string>& keep) const;

    std::string Check(const Engine::PreferenceStore& store) const;
    // Sets "SAVE_FORMAT" and the check for the values the store holds now (no commit).
    void Seal(Engine::PreferenceStore& store) const;
    // True when the check is present and matches (a record with no check is one of an older game).
    bool Verifies(const Engine::PreferenceStore& store) const;
    bool Present(const Engine::PreferenceStore& store) const;

    // The record of a store that was opened: loaded, absent, or, when its check fails, copied from
    // the newest backup that holds a good copy (restored; `restoredFrom` names its time) or cleared
    // (refused). Either way the damaged store is kept in the backups folder first, and the store
    // is committed, so the next run finds a good record.
    Status Open(Engine::PreferenceStore& store, std::string& restoredFrom) const;
    // Open() after what the store itself found when it opened (a whole store restored or lost),
    // then the message box for a restored or refused record: `what` is "character" or "world".
    Status OpenAndTell(Engine::PreferenceStore& store, const std::string& what) const;

private:
    void Clear(Engine::PreferenceStore& store) const;

    std::string checkKey_;
    std::vector<std::string> keys_;
    std::vector<std::string> prefixes_;
};

} // namespace Emberwild
