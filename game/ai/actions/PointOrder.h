/*
 * Selects how ChooseNextPoint finds the next index: in turn or drawn.
 */
#pragma once

namespace Emberwild::AI::Actions {

enum class PointOrder { Sequenced = 0, Random = 1 };

} // namespace Emberwild::AI::Actions
