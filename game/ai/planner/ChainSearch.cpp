/*
 * Works backward from a wanted state through actions whose effects supply it, with stack frames in
 * place of recursion. Begin sets the root frame, Run is repeated until it returns true, and
 * Related and Remaining then give the outcome.
 */
#include "game/ai/planner/ChainSearch.h"

#include <utility>

namespace Emberwild::AI {

// A chain is at most as deep and as long as the list, so these never grow.
ChainSearch::ChainSearch(std::vector<Action*> working) : m_Working(std::move(working)), m_Taken(m_Working.size(), 0) {
    m_Stack.reserve(m_Working.size() + 1);
    m_Related.reserve(m_Working.size());
}

void ChainSearch::Begin(const StateData& wanted) {
    m_Related.clear();
    m_Stack.clear();
    m_Stack.push_back({&wanted, 0});
}

bool ChainSearch::Run(std::int64_t budget, std::int64_t& examined) {
    examined = 0;
    while (!m_Stack.empty()) {
        Frame& frame = m_Stack.back();
        while (frame.next < m_Working.size() && m_Taken[frame.next]) ++frame.next;
        if (frame.next == m_Working.size()) {
            m_Stack.pop_back();
            continue;
        }
        // Tested only when an untaken action is waiting, so a search that ends exactly on its
        // budget still returns true: two actions without a match and a budget of 2 finish in one
        // call.
        if (examined == budget) return false;
        ++examined;
        // Advancing before the push lets this frame resume behind the action once the deeper
        // search is done.
        const std::size_t index = frame.next++;
        Action* action = m_Working[index];
        if (!StateData::HasMatchingEntry(*frame.wanted, action->Effects())) continue;
        m_Taken[index] = 1;
        m_Related.push_back(action);
        m_Stack.push_back({&action->Preconditions(), 0}); // invalidates `frame`, read again at the top
    }
    return true;
}

std::vector<Action*> ChainSearch::Remaining() const {
    std::vector<Action*> remaining;
    for (std::size_t i = 0; i < m_Working.size(); ++i)
        if (!m_Taken[i]) remaining.push_back(m_Working[i]);
    return remaining;
}

} // namespace Emberwild::AI
