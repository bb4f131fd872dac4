#pragma once

namespace Emberwild {

// How a list picks its next entry; the numbers are part of authored data.
enum class ItemSelectionMethod { Randomly = 0, RandomlyButExcludeLast = 1, InSequence = 2 };

} // namespace Emberwild
