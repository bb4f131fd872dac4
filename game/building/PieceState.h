/*
 * Tells a local preview copy apart from a placed piece.
 */
#pragma once

namespace Emberwild::Building {

enum class PieceState { Preview = 0, Placed = 1 };

} // namespace Emberwild::Building
