#pragma once
// One crafting order: what to make and how many. The queue checks it before
// taking anything, so any caller (the screen, the driver, a shop) may fill it.
#include "game/items/ItemDatabase.h"

namespace Emberwild {

struct CraftData {
    ItemDataPtr Result; // must be craftable and have a recipe
    int Amount = 1;     // units, 1..999
};

} // namespace Emberwild
