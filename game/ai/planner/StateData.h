#pragma once
// A world state, a goal's wanted state, or an action's preconditions and
// effects: string keys to values (see StateValue for how values match).
//
// Ownership: a StateData made empty owns its entries. One made from an
// existing StateDictionary wraps it without copying, so every change made
// through it, OverrideValues included, is a change of that dictionary's
// owner. Copying any StateData copies the entries into a new, owned
// dictionary; that is how a brain gives each creature its own goal and
// action states, and why it never wraps them.
#include <cstddef>
#include <string_view>

#include "game/ai/planner/StateDictionary.h"
#include "game/ai/planner/StateValue.h"

namespace Emberwild::AI {

class StateData {
public:
    StateData();
    explicit StateData(StateDictionary& dictionary);
    StateData(const StateData& other);
    StateData& operator=(const StateData& other);
    ~StateData() = default;

    // Adds a new entry. A key already present keeps its first value, logs
    // an error and gives false.
    bool Add(std::string_view key, StateValue value);
    void Clear() { m_Dictionary->Clear(); }

    static void OverrideValue(std::string_view key, StateValue value, StateData& data);
    static void OverrideValues(const StateData& overrider, StateData& data);

    // Null when the key is absent.
    const StateValue* Find(std::string_view key) const;
    // True when some entry of `wanted` is among `offered` with the same key
    // and a matching value: what makes an action produce what is wanted.
    static bool HasMatchingEntry(const StateData& wanted, const StateData& offered);

    const StateDictionary& Dictionary() const { return *m_Dictionary; }
    std::size_t size() const { return m_Dictionary->size(); }
    bool empty() const { return m_Dictionary->empty(); }

private:
    StateDictionary m_Own;
    StateDictionary* m_Dictionary; // m_Own, or the wrapped dictionary
};

} // namespace Emberwild::AI
