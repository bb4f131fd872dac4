#pragma once
// File steps of the preference store's backups: a consistent copy of an open
// database through SQLite's backup API, made durable before it takes a name,
// and the UTC stamps the backups are named and shown by.
#include <filesystem>
#include <string>

struct sqlite3;

namespace Engine::PrefsFiles {

// Copies the committed state of `db` to `target`: into "<target>.tmp", fsync, rename, fsync of the folder.
bool CopyDatabase(sqlite3* db, const std::filesystem::path& target);
// Copies a closed file the same durable way.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& target);
// "20261225T190830Z" for file names.
std::string FileStamp();
// "2026-12-25 19:08 UTC": when the file was last written.
std::string ShownTime(const std::filesystem::path& file);

} // namespace Engine::PrefsFiles
