#pragma once

#include "backend/store/BackendStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Backend {

// A script error as the client reads it: {"error", "message", "stack_trace"}.
struct FunctionError {
    std::string error;
    std::string message;
    std::string stackTrace;
};

struct FunctionOutcome {
    nlohmann::json result; // null when the function produced none
    std::optional<FunctionError> error;
};

// The server-side functions of the feedback channel. The caller is always
// the player of the session; parameters can never name someone else. Only
// players whose read-only data holds isModerator = "true" may read, resolve
// or delete entries. A message holds at most kMaxMessageCharacters, and a
// player sends at most kMaxPerHour entries in any hour.
class FeedbackFunctions {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxMessageCharacters = 2000;
    static constexpr std::size_t kMaxPerHour = 20;

    explicit FeedbackFunctions(BackendStore& store) : store_(store) {}

    // Unknown names give a "function_not_found" error, never an exception.
    FunctionOutcome Execute(const std::string& name, const nlohmann::json& parameter, const std::string& callerId);

private:
    bool IsModerator(const std::string& playerId);
    FunctionOutcome Submit(const nlohmann::json& parameter, const std::string& callerId);
    FunctionOutcome List(const std::string& callerId);
    FunctionOutcome Resolve(const nlohmann::json& parameter, const std::string& callerId);
    FunctionOutcome Delete(const nlohmann::json& parameter, const std::string& callerId);

    // True, counting this one, while the player is within the hourly budget.
    bool TakeSubmission(const std::string& playerId);

    BackendStore& store_;
    std::mutex submissionsMutex_;                                      // the functions run on every worker thread
    std::map<std::string, std::deque<Clock::time_point>> submissions_; // per player, the last hour's
};

} // namespace Backend
