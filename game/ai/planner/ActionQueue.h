#pragma once
// A plan: the actions to run, head first. The brain reads the second action
// to decide whether it may cut in, so this is a deque and not a queue.
#include <deque>

namespace Emberwild::AI {

class Action;
using ActionQueue = std::deque<Action*>;

} // namespace Emberwild::AI
