/*
 * Turns the JSON reply of "getFeedback" into structs, strict about types but lenient about absent
 * keys. FromJson reads the error text and then passes each entry to ReadItem, which reads its
 * strings through ReadText. The first failure sets the reason and ends the whole parse, so the
 * caller gets a complete result or none.
 */
#include "game/online/FeedbackItem.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace Emberwild {
namespace {

// Reads one optional string. A missing or null key counts as success and leaves `out` as it was,
// so the struct's default stands. Any other non-string fails: {"id": 7} gives the reason "id" is
// not a string, with the key in quotes.
bool ReadText(const json& object, const char* key, std::string& out, std::string& reason) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) {
        reason = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadItem(const json& value, FeedbackItem& item, std::string& reason) {
    if (!value.is_object()) {
        reason = "an item is not an object";
        return false;
    }
    const auto resolved = value.find("resolved");
    if (resolved != value.end() && !resolved->is_null()) {
        if (!resolved->is_boolean()) {
            reason = "\"resolved\" is not a boolean";
            return false;
        }
        item.resolved = resolved->get<bool>();
    }
    // The chain stops at the first bad field, so `reason` names that field and is not overwritten
    // by a later one.
    return ReadText(value, "id", item.id, reason) && ReadText(value, "playerId", item.playerId, reason) &&
           ReadText(value, "nickname", item.nickname, reason) && ReadText(value, "category", item.category, reason) &&
           ReadText(value, "message", item.message, reason) && ReadText(value, "version", item.version, reason) &&
           ReadText(value, "platform", item.platform, reason) && ReadText(value, "device", item.device, reason) &&
           ReadText(value, "ts", item.ts, reason);
}

} // namespace

std::optional<GetFeedbackResult> GetFeedbackResult::FromJson(const json& value, std::string& reason) {
    if (!value.is_object()) {
        reason = "the result is not an object";
        return std::nullopt;
    }
    GetFeedbackResult result;
    if (!ReadText(value, "error", result.error, reason)) return std::nullopt;
    const auto items = value.find("items");
    // A reply without a list is still valid, which lets one that carries only an error text reach
    // the caller.
    if (items == value.end() || items->is_null()) return result;
    if (!items->is_array()) {
        reason = "\"items\" is not a list";
        return std::nullopt;
    }
    for (const json& entry : *items) {
        FeedbackItem item;
        // One bad entry also discards the entries collected before it.
        if (!ReadItem(entry, item, reason)) return std::nullopt;
        result.items.push_back(std::move(item));
    }
    return result;
}

} // namespace Emberwild
