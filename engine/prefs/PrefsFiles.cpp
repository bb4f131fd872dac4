/*
 * Makes durable copies of store files and formats UTC times. Both copy functions fill a .tmp file
 * beside the target and hand it to Publish, which syncs it and renames it into place, so a failure
 * before the rename leaves an existing target as it was. CopyDatabase reads through an open
 * connection, CopyFile straight from a file.
 */
#include "engine/prefs/PrefsFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace Engine::PrefsFiles {
namespace {

bool SyncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The copy is on disk under its temporary name; it takes the real one last.
bool Publish(const std::filesystem::path& temp, const std::filesystem::path& target) {
    std::error_code ec;
    // Syncing before the rename keeps the final name from pointing at data that has not reached
    // the disk.
    if (!SyncPath(temp, O_RDONLY)) return false;
    std::filesystem::rename(temp, target, ec);
    if (ec) return false;
    // The file already has its name here, so a failed folder sync does not change the result.
    SyncPath(target.parent_path(), O_RDONLY | O_DIRECTORY);
    return true;
}

std::string Format(std::time_t t, const char* format) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    return std::strftime(text, sizeof text, format, &utc) ? text : "";
}

} // namespace

bool CopyDatabase(sqlite3* db, const std::filesystem::path& target) {
    auto temp = target;
    temp += ".tmp";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    sqlite3* out = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* copy = sqlite3_backup_init(out, "main", db, "main");
        ok = copy && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
        // The finish call stands left of && so that it runs even after a failed step; it must
        // release the copy before `out` is closed.
        ok = sqlite3_backup_finish(copy) == SQLITE_OK && ok;
        // A backup stands alone: no write-ahead log beside it, so it opens read-only anywhere.
        ok = ok && sqlite3_exec(out, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(out);
    if (ok && Publish(temp, target)) return true;
    std::filesystem::remove(temp, ec);
    return false;
}

bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& target) {
    auto temp = target;
    temp += ".tmp";
    std::error_code ec;
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && Publish(temp, target)) return true;
    std::filesystem::remove(temp, ec);
    return false;
}

std::string FileStamp() { return Format(std::time(nullptr), "%Y%m%dT%H%M%SZ"); }

std::string ShownTime(const std::filesystem::path& file) {
    struct stat info {};
    // Renaming keeps the modification time, so a backup that moved down a slot still shows when it
    // was written.
    const std::time_t t = ::stat(file.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
    return Format(t, "%Y-%m-%d %H:%M UTC");
}

} // namespace Engine::PrefsFiles
