/*
 * Maps each distinct text to its position in an append-only list, under one mutex, so that threads
 * can intern and look up together.
 */
#include "game/ai/planner/StateText.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Emberwild::AI {

namespace {

// A deque keeps every string in place, so the map's views stay valid.
struct Table {
    std::mutex mutex;
    std::deque<std::string> texts;
    std::unordered_map<std::string_view, StateTextId> ids;
};

// Built on first use, so static initialisers elsewhere can already intern.
Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

StateTextId StateText::Intern(std::string_view text) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(text); it != table.ids.end()) return it->second;
    const auto id = static_cast<StateTextId>(table.texts.size());
    const std::string& stored = table.texts.emplace_back(text);
    // The map's key must view the stored string, not the caller's `text`, which may be gone after
    // the call.
    table.ids.emplace(stored, id);
    return id;
}

std::optional<StateTextId> StateText::Lookup(std::string_view text) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(text); it != table.ids.end()) return it->second;
    return std::nullopt;
}

const std::string& StateText::Text(StateTextId id) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // The reference outlives the lock because appending never moves a stored string; an unknown id
    // throws.
    return table.texts.at(id);
}

} // namespace Emberwild::AI
