#pragma once
// The backward-chaining search of the planner, on an explicit stack so that
// it can stop after any examination and resume later, and so that a long
// chain costs heap and not call stack.
//
// Contract, for one wanted state: each action of the working list not yet
// taken is examined once, in list order. One that produces an entry of the
// wanted state is taken (appended to the related list, removed from the
// working list) and its own preconditions are searched the same way, depth
// first, before this search goes on with its next action not yet examined.
// Actions a deeper search took are not examined again. The working list is
// shared by every search begun on this object, so actions taken for one goal
// stay out of the later ones. The current world state is never consulted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/ai/planner/Action.h"
#include "game/ai/planner/StateData.h"

namespace Emberwild::AI {

class ChainSearch {
public:
    explicit ChainSearch(std::vector<Action*> working);

    // Starts searching for `wanted` with an empty related list. `wanted`
    // must outlive the search.
    void Begin(const StateData& wanted);
    // Examines at most `budget` actions (one action checked against one
    // wanted state); `examined` receives how many. True when the search is
    // over, false when it needs another examination past the budget.
    bool Run(std::int64_t budget, std::int64_t& examined);

    // The actions taken by the current search, in the order taken.
    const std::vector<Action*>& Related() const { return m_Related; }
    // The working list without every action taken so far.
    std::vector<Action*> Remaining() const;

private:
    struct Frame {
        const StateData* wanted;
        std::size_t next; // index of the working list this frame examines next
    };

    std::vector<Action*> m_Working; // order never changes; taken actions are only flagged
    std::vector<char> m_Taken;
    std::vector<Frame> m_Stack;
    std::vector<Action*> m_Related;
};

} // namespace Emberwild::AI
