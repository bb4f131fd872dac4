#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Backend {

using Currencies = std::map<std::string, std::int64_t>;
using StringMap = std::map<std::string, std::string>;

struct PlayerRecord {
    std::string id;
    std::string customId;
    std::optional<std::string> displayName; // none until the player picks one
    std::int64_t createdAt = 0;             // unix seconds
};

struct LoginOutcome {
    PlayerRecord player;
    bool newlyCreated = false;
};

enum class SubtractStatus { Done, InsufficientFunds };

struct SubtractOutcome {
    SubtractStatus status = SubtractStatus::Done;
    std::int64_t balance = 0; // after the change, or unchanged when refused
};

// Field names match the JSON keys the feedback functions return.
struct FeedbackRecord {
    std::string id;
    std::string playerId;
    std::string nickname;
    std::string category;
    std::string message;
    std::string version;
    std::string platform;
    std::string device;
    std::string ts; // UTC, ISO 8601
    bool resolved = false;
};

} // namespace Backend
