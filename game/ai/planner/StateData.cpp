/*
 * Reads and writes entries through m_Dictionary, which points at the object's own entries or at a
 * wrapped dictionary. Text keys become ids here, so the lookups below compare integers.
 */
#include "game/ai/planner/StateData.h"

#include <string>

#include "engine/core/Log.h"

namespace Emberwild::AI {

StateData::StateData() : m_Dictionary(&m_Own) {}

StateData::StateData(StateDictionary& dictionary) : m_Dictionary(&dictionary) {}

// A memberwise copy would keep pointing into `other`; the pointer must aim at this object's own
// entries.
StateData::StateData(const StateData& other) : m_Own(*other.m_Dictionary), m_Dictionary(&m_Own) {}

StateData& StateData::operator=(const StateData& other) {
    if (this == &other) return *this;
    StateDictionary copy = *other.m_Dictionary; // `other` may wrap our own entries
    m_Own = std::move(copy);
    // A wrapper stops wrapping here, and the dictionary it wrapped keeps its entries unchanged.
    m_Dictionary = &m_Own;
    return *this;
}

bool StateData::Add(std::string_view key, StateValue value) {
    if (m_Dictionary->TryAdd(StateText::Intern(key), std::move(value))) return true;
    Engine::Log::Error("[StateData] - The key '" + std::string(key) + "' is already present");
    return false;
}

void StateData::OverrideValue(std::string_view key, StateValue value, StateData& data) {
    data.m_Dictionary->Set(StateText::Intern(key), std::move(value));
}

void StateData::OverrideValues(const StateData& overrider, StateData& data) {
    if (overrider.m_Dictionary == data.m_Dictionary) return;
    for (const StateDictionary::Entry& entry : *overrider.m_Dictionary) data.m_Dictionary->Set(entry.key, entry.value);
}

const StateValue* StateData::Find(std::string_view key) const {
    // Lookup, not Intern, so asking for an unknown key does not grow the text table.
    const auto id = StateText::Lookup(key);
    if (!id) return nullptr;
    const StateDictionary::Entry* entry = m_Dictionary->Find(*id);
    return entry ? &entry->value : nullptr;
}

// One shared pair is enough: wanting A=1 and B=2, an offer of only B=2 matches. An empty `wanted`
// never does.
bool StateData::HasMatchingEntry(const StateData& wanted, const StateData& offered) {
    for (const StateDictionary::Entry& want : *wanted.m_Dictionary) {
        const StateDictionary::Entry* offer = offered.m_Dictionary->Find(want.key);
        if (offer && offer->value.Matches(want.value)) return true;
    }
    return false;
}

} // namespace Emberwild::AI
