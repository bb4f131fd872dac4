/*
 * Produces the clock readings and random ids that go into records, without keeping state between
 * calls.
 */
#include "backend/store/StoreValues.h"

#include <cctype>
#include <chrono>
#include <ctime>

#include "backend/auth/Crypto.h"

namespace Backend {

std::int64_t StoreValues::NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string StoreValues::UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // gmtime_r fills the local struct, so concurrent calls do not share a buffer.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string StoreValues::NewId() {
    std::string id = ToHex(RandomBytes(8));
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

} // namespace Backend
