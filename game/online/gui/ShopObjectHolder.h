#pragma once
// The slots of one item category in the shop, shown and hidden together.
#include "game/items/gui/ObjectHolder.h"

namespace Emberwild {

class ShopObjectHolder : public GUISystem::ObjectHolder {
public:
    using ObjectHolder::ObjectHolder;
    explicit operator bool() const { return true; }
};

} // namespace Emberwild
