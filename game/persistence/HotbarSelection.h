#pragma once
// The selected hotbar slot as the player's hub holds it: the slot whose item
// is the equipped one. Selecting a slot equips its item through the hub.
namespace Emberwild {

class PlayerEventHandler;

class HotbarSelection {
public:
    // The slot of the equipped item among the hotbar's holders; 0 when none is equipped.
    static int GetSelectedItemIndex(const PlayerEventHandler& hub);
    // False (nothing changes) when `index` is not a hotbar slot or the slot is empty.
    static bool TrySelectSlot(PlayerEventHandler& hub, int index);
};

} // namespace Emberwild
