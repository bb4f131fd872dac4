#pragma once
// Whole-file copies of a SQLite store for the admin tool, taken and put back
// with SQLite's online backup, so the copy is one consistent moment of the
// store even while the server writes to it.
#include <string>

namespace Backend::SqliteBackup {

// Copies the store at `store` into a new file `out` (written beside it under
// a temporary name, checked, then renamed into place; mode 0600, as it holds
// what a login needs). Throws std::runtime_error with the reason; `out` is
// then untouched.
void Take(const std::string& store, const std::string& out);

// Empty when `file` is a sound Emberwild store (SQLite's integrity check
// passes and it has the backend's tables), else why not.
std::string Problem(const std::string& file);

// Puts the backup `in` back as the store at `store`, refusing (throws
// std::runtime_error) a file with a Problem. The store as it was is kept
// first as `<store>.before-restore`. Meant for a stopped server.
void Restore(const std::string& in, const std::string& store);

} // namespace Backend::SqliteBackup
