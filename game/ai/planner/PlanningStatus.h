/*
 * Tells whether a job needs more steps; Done covers failure too.
 */
#pragma once

namespace Emberwild::AI {

enum class PlanningStatus { Pending, Done };

} // namespace Emberwild::AI
