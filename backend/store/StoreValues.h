#pragma once
// Values every store writes the same way, so SQLite and PostgreSQL records
// read alike.
#include <cstdint>
#include <string>

namespace Backend {

struct StoreValues {
    static std::int64_t NowSeconds();  // unix seconds
    static std::string UtcTimestamp(); // ISO 8601, "2026-12-23T17:40:00Z"
    // Upper-case hex ids, as players and moderators read and type them.
    static std::string NewId();
};

} // namespace Backend
