#pragma once
// Wearing an item's "Durability" value by uses.
#include "game/items/ItemPropertyValue.h"

namespace Emberwild::ItemWear {

// Takes one unit off the current value (the default stays) and sends the
// change on. True when the item is used up: at or below 0, since values from
// peers and saves may be fractional or negative and would never hit 0
// exactly. An item without the value (null) never wears.
bool WearOneUnit(ItemProperty::Value* durability);

} // namespace Emberwild::ItemWear
