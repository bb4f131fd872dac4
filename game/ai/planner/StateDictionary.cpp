/*
 * Keeps keys unique by scanning the list before each append; TryAdd keeps the old value, Set
 * replaces it.
 */
#include "game/ai/planner/StateDictionary.h"

namespace Emberwild::AI {

// The pointer is good only until the next entry is added, since growth can move the entries.
const StateDictionary::Entry* StateDictionary::Find(StateTextId key) const {
    for (const Entry& entry : m_Entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

bool StateDictionary::TryAdd(StateTextId key, StateValue value) {
    if (Find(key)) return false;
    m_Entries.push_back({key, std::move(value)});
    return true;
}

void StateDictionary::Set(StateTextId key, StateValue value) {
    for (Entry& entry : m_Entries) {
        if (entry.key != key) continue;
        entry.value = std::move(value);
        return;
    }
    m_Entries.push_back({key, std::move(value)});
}

} // namespace Emberwild::AI
