#pragma once
// A named grid of slots as the inventory controller sees it: a component
// under the screen root. The slot screens implement it; the controller hands each collection the holders it
// shows (in slot order) and reads them back through Holders().
#include <string>

#include "engine/core/Component.h"
#include "game/items/CollectionUtils.h"

namespace Emberwild {

class ItemCollection : public Engine::Component {
public:
    virtual const std::string& Name() const = 0;
    // Binds the collection to these holders, one per slot, in slot order.
    virtual void Setup(CollectionUtils::HolderList holders) = 0;
    virtual const CollectionUtils::HolderList& Holders() const = 0;
};

} // namespace Emberwild
