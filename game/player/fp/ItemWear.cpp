/*
 * Takes one unit per call off a float durability value.
 */
#include "game/player/fp/ItemWear.h"

namespace Emberwild::ItemWear {

bool WearOneUnit(ItemProperty::Value* durability) {
    if (!durability || durability->Type() != ItemProperty::Type::Float) return false;
    const ItemProperty::Float& current = durability->Float();
    // Not clamped: 0.5 becomes -0.5, is stored that way and still counts as used up.
    const float worn = current.Current() - 1.0f;
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(worn, current.Default()), true);
    return worn <= 0.0f;
}

} // namespace Emberwild::ItemWear
