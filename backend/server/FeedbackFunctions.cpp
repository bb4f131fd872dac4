/*
 * Runs the named feedback functions for a player already identified by the session. Execute
 * selects one by name; submitting is open to all callers within an hourly limit, while listing,
 * resolving and deleting first ask the store whether the caller is a moderator. Expected failures
 * are returned as a FunctionOutcome with a code and message, and exceptions from the store pass
 * through to the caller.
 */
#include "backend/server/FeedbackFunctions.h"

#include "backend/server/ApiRequests.h"
#include "backend/server/BackendLog.h"

namespace Backend {
namespace {

using nlohmann::json;

constexpr const char* kModeratorKey = "isModerator";

FunctionOutcome Failure(const std::string& code, const std::string& message, json result = nullptr) {
    return FunctionOutcome{std::move(result), FunctionError{code, message, ""}};
}

// The code is placed in the result as well as in the error, so a client that reads only the result
// sees it too.
FunctionOutcome NotAuthorized() {
    return Failure("not_authorized", "Only moderators may change feedback.", json{{"error", "not_authorized"}});
}

// Missing fields read as empty text; any other type is refused so that a
// client fault shows up instead of being stored as "".
bool ReadText(const json& parameter, const char* key, std::string& out) {
    // A null value counts as missing. In both cases out is left as it was, so callers pass in an
    // empty string.
    const auto it = parameter.find(key);
    if (it == parameter.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

json ToJson(const FeedbackRecord& item) {
    return json{{"id", item.id},
                {"playerId", item.playerId},
                {"nickname", item.nickname},
                {"category", item.category},
                {"message", item.message},
                {"version", item.version},
                {"platform", item.platform},
                {"device", item.device},
                {"ts", item.ts},
                {"resolved", item.resolved}};
}

// Joins the cases of no object, wrong type, missing id and empty id into one nullopt, which the
// callers report as invalid_argument.
std::optional<std::string> ReadId(const json& parameter) {
    std::string id;
    if (!parameter.is_object() || !ReadText(parameter, "id", id) || id.empty()) return std::nullopt;
    return id;
}

} // namespace

FunctionOutcome FeedbackFunctions::Execute(const std::string& name, const json& parameter,
                                           const std::string& callerId) {
    if (name == "submitFeedback") return Submit(parameter, callerId);
    if (name == "getFeedback") return List(callerId);
    if (name == "resolveFeedback") return Resolve(parameter, callerId);
    if (name == "deleteFeedback") return Delete(parameter, callerId);
    Log(LogLevel::Warning, "execute_function: unknown function requested by " + callerId);
    return Failure("function_not_found", "No function named \"" + name + "\".");
}

// Only the exact text "true" grants the role; a missing entry or "True" does not. It is read on
// each call, so a changed entry counts from the next one.
bool FeedbackFunctions::IsModerator(const std::string& playerId) {
    const auto data = store_.GetReadOnlyData(playerId, {kModeratorKey});
    const auto it = data.find(kModeratorKey);
    return it != data.end() && it->second == "true";
}

FunctionOutcome FeedbackFunctions::Submit(const json& parameter, const std::string& callerId) {
    if (!parameter.is_object()) return Failure("invalid_argument", "submitFeedback needs an object parameter.");
    FeedbackRecord record;
    // The author is the session's player; a "playerId" in the parameter is ignored.
    record.playerId = callerId;
    const bool typed =
        ReadText(parameter, "category", record.category) && ReadText(parameter, "message", record.message) &&
        ReadText(parameter, "version", record.version) && ReadText(parameter, "platform", record.platform) &&
        ReadText(parameter, "device", record.device) && ReadText(parameter, "nickname", record.nickname);
    if (!typed) return Failure("invalid_argument", "submitFeedback fields must be strings.");
    // Trimming serves only this test: a message of blanks is refused, but an accepted one is
    // stored with its spaces as sent.
    if (TrimText(record.message).empty()) return Failure("invalid_argument", "The feedback message is empty.");
    if (CountCharacters(record.message) > kMaxMessageCharacters)
        return Failure("invalid_argument", "The feedback message is longer than 2000 characters.");
    // Taken after all checks, so that invalid input does not use up the player's hourly share. The
    // slot is not given back if storing then fails.
    if (!TakeSubmission(callerId)) {
        Log(LogLevel::Warning, "submitFeedback: hourly limit reached by " + callerId);
        return Failure("rate_limited", "Too much feedback in the last hour. Please try again later.");
    }
    // The returned record is used because it carries the id for the reply.
    const FeedbackRecord stored = store_.AddFeedback(std::move(record));
    return FunctionOutcome{json{{"id", stored.id}}, std::nullopt};
}

// A sliding window per player: times an hour old or more are dropped from the front, which works
// because they are appended in order. A submission at 10:00 stops counting at 11:00.
bool FeedbackFunctions::TakeSubmission(const std::string& playerId) {
    const Clock::time_point now = Clock::now();
    // Held over both the count and the append, so two simultaneous requests cannot both take the
    // last slot.
    std::lock_guard lock(submissionsMutex_);
    std::deque<Clock::time_point>& times = submissions_[playerId];
    while (!times.empty() && now - times.front() >= std::chrono::hours(1)) times.pop_front();
    // Refused attempts are not recorded, so retrying does not lengthen the wait.
    if (times.size() >= kMaxPerHour) return false;
    times.push_back(now);
    return true;
}

FunctionOutcome FeedbackFunctions::List(const std::string& callerId) {
    // Unlike the other moderator functions, this one reports the refusal inside the result only,
    // with an empty item list, and leaves the outcome's error unset.
    if (!IsModerator(callerId)) return FunctionOutcome{json{{"items", json::array()}, {"error", "not_authorized"}}, {}};
    json items = json::array();
    for (const auto& item : store_.ListFeedback()) items.push_back(ToJson(item));
    // On success "error" is an empty string, so the result has the same two keys either way.
    return FunctionOutcome{json{{"items", std::move(items)}, {"error", ""}}, std::nullopt};
}

FunctionOutcome FeedbackFunctions::Resolve(const json& parameter, const std::string& callerId) {
    // The role is checked before the id, so a caller without it gets the same answer whatever was
    // sent.
    if (!IsModerator(callerId)) return NotAuthorized();
    const auto id = ReadId(parameter);
    if (!id) return Failure("invalid_argument", "resolveFeedback needs a string \"id\".");
    // False from the store means that no entry has this id.
    if (!store_.ResolveFeedback(*id)) return Failure("not_found", "No feedback entry with that id.");
    return FunctionOutcome{json{{"id", *id}, {"resolved", true}}, std::nullopt};
}

// Follows the same steps as Resolve: role, id, then the store. Deleting an id that is already gone
// reports not_found.
FunctionOutcome FeedbackFunctions::Delete(const json& parameter, const std::string& callerId) {
    if (!IsModerator(callerId)) return NotAuthorized();
    const auto id = ReadId(parameter);
    if (!id) return Failure("invalid_argument", "deleteFeedback needs a string \"id\".");
    if (!store_.DeleteFeedback(*id)) return Failure("not_found", "No feedback entry with that id.");
    return FunctionOutcome{json{{"id", *id}, {"deleted", true}}, std::nullopt};
}

} // namespace Backend
