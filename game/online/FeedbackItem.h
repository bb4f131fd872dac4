#pragma once
// One feedback entry and the reply of "getFeedback", as the backend's
// functions send them; the names are the JSON keys.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Emberwild {

struct FeedbackItem {
    std::string id;
    std::string playerId;
    std::string nickname;
    std::string category;
    std::string message;
    std::string version;
    std::string platform;
    std::string device;
    std::string ts; // the server's time stamp text
    bool resolved = false;
};

struct GetFeedbackResult {
    std::vector<FeedbackItem> items;
    std::string error; // empty on success; "not_authorized" for a player who is no moderator

    // Every field is checked: a key of the wrong type, or items that are not
    // a list of objects, refuses the whole reply with the reason. Missing
    // keys read as empty (false for resolved).
    static std::optional<GetFeedbackResult> FromJson(const nlohmann::json& value, std::string& reason);
};

} // namespace Emberwild
