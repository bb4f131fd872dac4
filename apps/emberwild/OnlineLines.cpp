#include "apps/emberwild/OnlineLines.h"

#include <charconv>
#include <cmath>

#include "apps/emberwild/InputScript.h"
#include "game/frontend/MessageManager.h"
#include "game/online/PlayFabManager.h"

namespace Emberwild::Driver {
namespace {

constexpr double kDefaultWait = 30.0; // seconds

std::string_view TrimView(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a trailing number of seconds off, if the last word is one.
double TakeSeconds(std::string_view& rest) {
    const auto split = rest.find_last_of(" \t");
    if (split == std::string_view::npos) return kDefaultWait;
    const std::string_view last = rest.substr(split + 1);
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), seconds);
    if (error != std::errc() || end != last.data() + last.size() || !std::isfinite(seconds) || seconds <= 0.0)
        return kDefaultWait;
    rest = TrimView(rest.substr(0, split));
    return seconds;
}

bool Whole(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

bool IsOnlineVerb(std::string_view verb) { return verb == "wait"; }

std::string ParseOnlineLine(ScriptEvent& e, std::string_view verb, std::string_view rest) {
    e.kind = ScriptEvent::Kind::Online;
    e.verb = std::string(verb);
    rest = TrimView(rest);
    const auto space = rest.find_first_of(" \t");
    const std::string_view condition = rest.substr(0, space);
    std::string_view argument = space == std::string_view::npos ? std::string_view() : TrimView(rest.substr(space));
    e.collection = std::string(condition);
    if (condition == "account" || condition == "token") {
        if (argument.empty()) {
            e.value = static_cast<float>(kDefaultWait);
            return "";
        }
        double seconds = 0.0;
        const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
        if (error != std::errc() || end != argument.data() + argument.size() || !std::isfinite(seconds) ||
            seconds <= 0.0)
            return "wait " + e.collection + " takes only a number of seconds";
        e.value = static_cast<float>(seconds);
        return "";
    }
    e.value = static_cast<float>(TakeSeconds(argument));
    if (condition == "coins") return Whole(argument, e.amount) ? "" : "wait coins needs a whole number";
    if (condition == "message") {
        e.name = std::string(argument);
        return e.name.empty() ? "wait message needs a title" : "";
    }
    return "unknown wait condition '" + e.collection + "'";
}

ScriptCondition OnlineCondition(const ScriptEvent& e) {
    if (e.collection == "account")
        return [] { return PlayFabManager::Instance && PlayFabManager::Instance->LoginEnded(); };
    if (e.collection == "token")
        return [] { return PlayFabManager::Instance && PlayFabManager::Instance->HasPhotonToken(); };
    if (e.collection == "coins")
        return [n = e.amount] { return PlayFabManager::Instance && PlayFabManager::Instance->CurrencyBalance == n; };
    return [title = e.name] {
        for (const MessageBox& box : MessageManager::Shown())
            if (box.title == title) return true;
        return false;
    };
}

} // namespace Emberwild::Driver
