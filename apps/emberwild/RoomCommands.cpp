/*
 * Turns the text of an online, wait or snapshot line into a RoomCommand, or into the reason it is
 * refused, without touching the game. ParseRoomCommand picks the rules by verb and leans on small
 * helpers that split words and read numbers. Whether a room, player or widget exists is not
 * checked here but when the command runs. The parser expects a fresh RoomCommand, since it sets
 * only the fields its verb uses. DescribeWait goes the other way and gives a short text for a
 * waiting command.
 */
#include "apps/emberwild/RoomCommands.h"

#include <charconv>
#include <cctype>
#include <cmath>

namespace Emberwild::Driver {
namespace {

std::string_view Trim(std::string_view s) {
    // The carriage return is trimmed too, so lines with Windows endings parse alike. The result is
    // a view into the caller's text and must not outlive it.
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

std::vector<std::string> Words(std::string_view rest) {
    std::vector<std::string> words;
    while (!(rest = Trim(rest)).empty()) {
        const auto space = rest.find_first_of(" \t");
        words.emplace_back(rest.substr(0, space));
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
    }
    return words;
}

template <class T> bool Number(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole word has to be the number: "12x" stops early and is refused, as is "2.5" for an
    // int. The finite check is there because from_chars reads "inf" and "nan" as valid doubles.
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(static_cast<double>(out));
}

// "<first word> <the rest as text>"
std::string SplitFirst(std::string_view rest, RoomCommand& out) {
    rest = Trim(rest);
    const auto space = rest.find_first_of(" \t");
    if (space == std::string_view::npos) return out.verb + " needs a name and a text";
    out.words = {std::string(rest.substr(0, space))};
    // The trim above removed trailing blanks, so a blank found inside means some text follows it
    // and this is not empty.
    out.text = std::string(Trim(rest.substr(space)));
    return "";
}

bool SafeLabel(std::string_view label) {
    if (label.empty() || label.size() > 64) return false;
    // The cast matters because isalnum is undefined for negative char values.
    for (const char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

std::string ParseWait(std::string_view rest, RoomCommand& out) {
    std::vector<std::string> words = Words(rest);
    if (words.empty()) return "wait needs a condition";
    // A last word that is a number is the time limit (players and scene take one number first).
    const bool numbered = words[0] == "players" || words[0] == "scene" || words[0] == "coins";
    // "players 2" keeps 2 as its count, while "players 2 10" takes 10 as the limit. Chat text
    // loses a final number in the same way: "chat round 2" looks for "round" for 2 s, and "chat
    // round 2 30" looks for "round 2" for 30 s.
    if (words.size() > (numbered ? 2u : 1u) && Number(words.back(), out.seconds)) {
        if (out.seconds <= 0.0) return "the wait's seconds must be positive";
        words.pop_back();
    }
    out.words = {words[0]};
    if (numbered) {
        if (words.size() != 2 || !Number(words[1], out.number)) return words[0] + " needs one whole number";
        return "";
    }
    if (words[0] == "chat" || words[0] == "message") {
        if (words.size() < 2) return "wait " + words[0] + " needs the text to see";
        // The words are joined again with single blanks, so runs of blanks in the script's text
        // shrink to one.
        for (std::size_t i = 1; i < words.size(); ++i) out.text += (i > 1 ? " " : "") + words[i];
        return "";
    }
    // A name added here also needs a branch in WaitCondition or OnlineWaitCondition, or the wait
    // would hold at once.
    const bool single = words[0] == "lobby" || words[0] == "room" || words[0] == "master" || words[0] == "account" ||
                        words[0] == "token" || words[0] == "moderator" || words[0] == "moderation";
    if (words.size() != 1 || !single) return "unknown wait condition '" + std::string(Trim(rest)) + "'";
    return "";
}

} // namespace

std::optional<std::string> ParseRoomCommand(std::string_view verb, std::string_view rest, RoomCommand& out) {
    // Set before any branch, because the refusal messages read it.
    out.verb = std::string(verb);
    if (verb == "field") return SplitFirst(rest, out);
    if (verb == "chat" || verb == "kick") {
        out.text = std::string(Trim(rest));
        return out.text.empty() ? out.verb + " needs a text" : "";
    }
    if (verb == "host" || verb == "join") {
        out.words = Words(rest);
        // Blanks separate the words, so a room name cannot contain one: "join My Room" means room
        // "My" with password "Room".
        return out.words.empty() || out.words.size() > 2 ? out.verb + " needs a room and at most a password" : "";
    }
    if (verb == "wear") {
        const std::vector<std::string> words = Words(rest);
        if (words.size() != 2 || !Number(words[0], out.number) || (words[1] != "on" && words[1] != "off"))
            return std::string("wear needs an index and on or off");
        out.on = words[1] == "on";
        return "";
    }
    if (verb == "snapshot") {
        out.text = std::string(Trim(rest));
        return SafeLabel(out.text) ? "" : "a snapshot label is 1-64 letters, digits, '-' or '_'";
    }
    if (verb == "wait") return ParseWait(rest, out);
    if (verb == "buy") {
        out.text = std::string(Trim(rest));
        return out.text.empty() ? "buy needs an item name" : "";
    }
    if (verb == "dropdown") return SplitFirst(rest, out);
    if (verb == "moderate") {
        out.words = Words(rest);
        if (out.words.size() != 2 || (out.words[0] != "resolve" && out.words[0] != "delete") ||
            !Number(out.words[1], out.number) || out.number < 0)
            return std::string("moderate needs resolve or delete and a row number from 0");
        return "";
    }
    return std::nullopt;
}

std::string DescribeWait(const RoomCommand& c) {
    if (c.verb == "buy") return "buy " + c.text;
    // Guards the reads of the first word below. For a join that word is the room, so its
    // description is the room's name.
    if (c.words.empty()) return c.verb;
    if (c.words[0] == "players" || c.words[0] == "scene") return c.words[0] + " " + std::to_string(c.number);
    if (c.words[0] == "chat") return "chat " + c.text;
    return c.words[0];
}

} // namespace Emberwild::Driver
