#pragma once
// The entries of a world state: key id to value, in the order they were
// added. A handful of entries per state, so a flat list beats any map.
#include <cstddef>
#include <vector>

#include "game/ai/planner/StateText.h"
#include "game/ai/planner/StateValue.h"

namespace Emberwild::AI {

class StateDictionary {
public:
    struct Entry {
        StateTextId key;
        StateValue value;
    };

    const Entry* Find(StateTextId key) const;
    // Adds the entry unless the key is present; false when it was.
    bool TryAdd(StateTextId key, StateValue value);
    // Replaces the value of the key, adding the entry when it is missing.
    void Set(StateTextId key, StateValue value);
    void Clear() { m_Entries.clear(); }

    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

private:
    std::vector<Entry> m_Entries;
};

} // namespace Emberwild::AI
