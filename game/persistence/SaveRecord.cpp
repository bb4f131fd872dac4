/*
 * Seals a group of preference keys with a SHA-256 digest and decides, when a store is opened,
 * whether their values may be used. Check hashes the store's canonical text of the keys, Seal
 * stores the hex result beside them, and Verifies computes it again and compares. Open builds on
 * these to accept a record, restore it or clear it, and OpenAndTell puts the store's own findings
 * before that and informs the player. Values must be set before Seal and committed after it.
 */
#include "game/persistence/SaveRecord.h"

#include <openssl/evp.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsFiles.h"
#include "game/core/MessageManager.h"

namespace Emberwild {

const char* SaveRecord::ToString(Status status) {
    switch (status) {
    case Status::Loaded: return "loaded";
    case Status::Absent: return "absent";
    case Status::Restored: return "restored";
    case Status::Refused: return "refused";
    case Status::NotMaster: return "not_master";
    }
    return "absent";
}

SaveRecord::SaveRecord(std::string checkKey, std::vector<std::string> keys, std::vector<std::string> prefixes)
    : checkKey_(std::move(checkKey)), keys_(std::move(keys)), prefixes_(std::move(prefixes)) {
    keys_.push_back(kFormatKey);
}

// The result depends on the store as well as the record, so adding or deleting a prefixed key
// after Seal breaks the check just as a changed value does.
std::vector<std::string> SaveRecord::KeysIn(const Engine::PreferenceStore& store) const {
    std::vector<std::string> keys = keys_;
    for (const std::string& prefix : prefixes_)
        for (std::string& key : store.KeysWithPrefix(prefix)) keys.push_back(std::move(key));
    return keys;
}

void SaveRecord::RemoveOthers(Engine::PreferenceStore& store, const std::vector<std::string>& keep) const {
    for (const std::string& prefix : prefixes_)
        for (const std::string& key : store.KeysWithPrefix(prefix))
            if (std::find(keep.begin(), keep.end(), key) == keep.end()) store.DeleteKey(key);
}

std::string SaveRecord::Check(const Engine::PreferenceStore& store) const {
    const std::string text = store.Canonical(KeysIn(store));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // An empty result never passes Verifies, so a failed digest cannot make a record look good.
    if (!EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr)) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0xA7 gives 10 and 7, so "a7". The 32 bytes of SHA-256 become
        // 64 characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

void SaveRecord::Seal(Engine::PreferenceStore& store) const {
    // The format number is one of the hashed keys, so it has to be in place before the check is
    // computed.
    store.SetInt(kFormatKey, kFormat);
    store.SetString(checkKey_, Check(store));
}

bool SaveRecord::Verifies(const Engine::PreferenceStore& store) const {
    const std::string check = store.GetString(checkKey_);
    return !check.empty() && check == Check(store);
}

// "SAVE_FORMAT" is every record's: it alone says nothing of this one.
bool SaveRecord::Present(const Engine::PreferenceStore& store) const {
    for (const std::string& key : KeysIn(store))
        if (key != kFormatKey && store.HasKey(key)) return true;
    // A check left without its values still counts as a record, so Open puts it through Verifies
    // and does not report it as absent.
    return store.HasKey(checkKey_);
}

void SaveRecord::Clear(Engine::PreferenceStore& store) const {
    // KeysIn returns its own list, so deleting from the store does not disturb the loop.
    for (const std::string& key : KeysIn(store))
        if (key != kFormatKey) store.DeleteKey(key); // the other records are sealed with it
    store.DeleteKey(checkKey_);
}

SaveRecord::Status SaveRecord::Open(Engine::PreferenceStore& store, std::string& restoredFrom) const {
    if (!Present(store)) return Status::Absent;
    if (!store.HasKey(checkKey_) || Verifies(store)) return Status::Loaded;
    Engine::Log::Error("[Save] - the record under " + checkKey_ + " does not match its check; it is refused");
    // This has to come before the loop, because both a restore and Clear change the values it is
    // meant to keep.
    store.KeepDamagedCopy();
    // The first good copy wins, so the order of BackupFiles decides which one is used.
    for (const auto& file : store.BackupFiles()) {
        const auto backup = Engine::PreferenceStore::OpenVerified(file);
        // The file must open as verified, and this record inside it must match its own check too.
        // A backup that holds no check for the record is passed over.
        if (!backup || !Verifies(*backup)) continue;
        // Keys only the damaged store holds go too: a stale "OBJLOOT7" would fill a box placed later.
        RemoveOthers(store, KeysIn(*backup));
        for (const std::string& key : KeysIn(*backup)) store.CopyKey(*backup, key);
        // The check is copied and not computed anew, so it still vouches for the values as they
        // were sealed.
        store.CopyKey(*backup, checkKey_);
        store.Save();
        restoredFrom = Engine::PrefsFiles::ShownTime(file);
        Engine::Log::Warning("[Save] - the record under " + checkKey_ + " was restored from " + file.string());
        return Status::Restored;
    }
    // The check key goes as well, so if nothing is saved in between, the next opening reports
    // Absent and does not repeat the message.
    Clear(store);
    store.Save();
    return Status::Refused;
}

SaveRecord::Status SaveRecord::OpenAndTell(Engine::PreferenceStore& store, const std::string& what) const {
    using Integrity = Engine::PreferenceStore::Integrity;
    // Starts as the time of a whole-store backup; Open replaces it only when it restores this one
    // record.
    std::string from = store.restoredFrom();
    Status status;
    // A restored store may hold nothing of this record. It is then Absent, and no message claims
    // that something was loaded.
    if (store.integrity() == Integrity::Restored)
        status = Present(store) ? Status::Restored : Status::Absent;
    else if (store.integrity() == Integrity::Damaged)
        status = Status::Refused;
    else
        status = Open(store, from);
    if (status == Status::Restored)
        MessageManager::Show("SAVE RESTORED", "Your saved " + what + " could not be read; the last good copy from " +
                                                  from + " was loaded.");
    else if (status == Status::Refused)
        MessageManager::Show("SAVE DAMAGED", "Your saved " + what +
                                                 " could not be read and no good copy exists; it was kept in the "
                                                 "backups folder.");
    return status;
}

} // namespace Emberwild
