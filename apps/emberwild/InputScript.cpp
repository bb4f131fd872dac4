/*
 * Reads an input script, one timed event per line, into a list sorted by time. ParseScript splits
 * off the time and the kind, and ParseBody hands the rest to the parser for that kind, which fills
 * the ScriptEvent and returns an error text, empty for success. A refused line is logged with its
 * number and skipped, and the remaining lines still count. The views used while parsing point into
 * the current line, so events store their own copies of names and words.
 */
#include "apps/emberwild/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "apps/emberwild/ItemLines.h"
#include "apps/emberwild/PlayerLines.h"
#include "apps/emberwild/ScriptCommands.h"
#include "apps/emberwild/ScriptWords.h"
#include "engine/core/Log.h"

namespace Emberwild::Driver {
namespace {

// Returns false and leaves the flag as it was for any other word, so the caller can refuse the
// line.
bool UpDown(std::string_view word, bool& down) {
    if (word == "down")
        down = true;
    else if (word == "up")
        down = false;
    else
        return false;
    return true;
}

// `touch <x> <y> down|up`: finger 0 at that pixel, from the bottom-left.
std::string ParseTouch(ScriptEvent& e, std::string_view rest) {
    e.kind = ScriptEvent::Kind::Touch;
    // Word takes the next word off the front of the rest. The three initialisers run from left to
    // right, so the order here is the order on the line.
    const std::string_view x = Word(rest), y = Word(rest), phase = Word(rest);
    // Text left after the third word also refuses the line.
    if (!Number(x, e.position.x) || !Number(y, e.position.y) || !rest.empty())
        return "touch needs a position in pixels and down or up";
    return UpDown(phase, e.down) ? "" : "expected down or up";
}

// Empty on success, else why the line was refused.
std::string ParseBody(ScriptEvent& e, std::string_view kind, std::string_view rest) {
    if (kind == "text") {
        e.kind = ScriptEvent::Kind::Text;
        // The whole rest is kept, inner spaces included, so "text hello there" types both words.
        e.name = std::string(rest);
        return rest.empty() ? "text needs characters" : "";
    }
    if (kind == "ui") {
        e.kind = ScriptEvent::Kind::Ui;
        e.name = std::string(rest);
        return rest.empty() ? "ui needs an object name" : "";
    }
    // Three outcomes: no value means the verb is not a world command and the search goes on, an
    // empty string means it was accepted, and anything else is the reason for refusal.
    // ParseRoomCommand below works the same way.
    if (const auto error = ParseWorldCommand(kind, rest, e.world)) {
        e.kind = ScriptEvent::Kind::World;
        return *error;
    }
    if (kind == "screenshot") {
        e.kind = ScriptEvent::Kind::Screenshot;
        e.name = std::string(rest);
        return rest.empty() ? "screenshot needs a file name" : "";
    }
    if (kind == "touch") return ParseTouch(e, rest);
    if (IsItemVerb(kind)) return ParseItemLine(e, kind, rest);
    if (const std::optional<std::string> error = ParseRoomCommand(kind, rest, e.room)) {
        e.kind = ScriptEvent::Kind::Room;
        return *error;
    }
    if (IsPlayerVerb(kind)) return ParsePlayerLine(e, kind, rest);
    if (IsCommand(kind)) {
        e.kind = ScriptEvent::Kind::Command;
        e.verb = std::string(kind);
        // Consumes a copy of the view word by word until nothing is left; the count and form of
        // the words are then judged by CheckCommand.
        for (std::string_view words = rest; !words.empty();) e.words.emplace_back(Word(words));
        return CheckCommand(kind, e.words);
    }
    if (kind != "axis" && kind != "button" && kind != "key") return "unknown input kind '" + std::string(kind) + "'";
    // The value is the last word, so axis names may hold spaces ("Touch X").
    const auto split = rest.find_last_of(" \t");
    const std::string_view name = split == std::string_view::npos ? std::string_view{} : Trim(rest.substr(0, split));
    const std::string_view argument = split == std::string_view::npos ? rest : rest.substr(split + 1);
    if (name.empty() || argument.empty()) return std::string(kind) + " needs a name and one value";
    e.name = std::string(name);
    if (kind == "axis") {
        e.kind = ScriptEvent::Kind::Axis;
        return Number(argument, e.value) ? "" : "axis value is not a number";
    }
    if (!UpDown(argument, e.down)) return "expected down or up";
    if (kind == "button") {
        e.kind = ScriptEvent::Kind::Button;
        return "";
    }
    e.kind = ScriptEvent::Kind::Key;
    // The name is looked up while parsing, so a misspelt key is reported with its line number
    // before anything is played.
    const std::optional<Engine::KeyCode> key = Engine::KeyCodeFromName(name);
    if (!key) return "unknown key '" + e.name + "'";
    e.key = *key;
    return "";
}

} // namespace

std::vector<ScriptEvent> ParseScript(std::string_view text) {
    std::vector<ScriptEvent> events;
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        // Counts blank and comment lines too, so the number in a warning matches the one in a text
        // editor.
        ++lineNumber;
        std::string_view rest = Trim(raw);
        if (rest.empty() || rest.front() == '#') continue;
        ScriptEvent e;
        e.line = lineNumber;
        const std::string_view time = Word(rest);
        const std::string_view kind = Word(rest);
        std::string error;
        if (!Number(time, e.time) || e.time < 0.0)
            error = "the time is not a number of seconds";
        else
            error = ParseBody(e, kind, rest);
        if (!error.empty()) {
            Engine::Log::Warning("[Script] - line " + std::to_string(lineNumber) + " skipped: " + error);
            continue;
        }
        events.push_back(std::move(e));
    }
    // The sort must be stable: events with equal times keep their file order, so a key's "down" at
    // 1.0 stays ahead of its "up" at 1.0. Lines may be written in any time order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

// No value means the file could not be opened. A file that opens but holds no usable line gives an
// empty list instead, so callers can tell the two apart.
std::optional<std::vector<ScriptEvent>> LoadScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Engine::Log::Error("[Script] - cannot read '" + path + "'");
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseScript(text.str());
}

} // namespace Emberwild::Driver
