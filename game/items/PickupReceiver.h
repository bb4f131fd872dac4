#pragma once
// What a dropped item's world object learns about it: the instantiation data
// every client reads (item id, stack, durability or -1), and, on the client
// that dropped it, the very item that was dropped.
#include "game/items/SavableItem.h"

namespace Emberwild {

struct PickupData {
    int ItemId = -1;
    int Stack = 0;
    float Durability = -1.0f;
};

class PickupReceiver {
public:
    virtual ~PickupReceiver() = default;
    virtual void OnPickupData(const PickupData& data) = 0;
    virtual void SetItemToAdd(SavableItemPtr item) = 0;
};

} // namespace Emberwild
