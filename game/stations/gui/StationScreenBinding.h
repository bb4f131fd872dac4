#pragma once
// What the three station screens share: the inventory state they listen to,
// and closing the screen when the object it shows goes away.
#include "engine/core/Component.h"
#include "game/items/InventoryController.h"

namespace Emberwild::GUISystem {

class StationScreenBinding : public Engine::Component {
protected:
    StationScreenBinding() = default;
    StationScreenBinding(const StationScreenBinding& o) : Engine::Component(o) {}

    void ListenToInventory();
    void StopListeningToInventory();
    // Opens the inventory in `state` when it is closed.
    static bool OpenIn(InventoryState state);
    // A shown object destroyed with its screen open closes the screen.
    static void CloseInventory();
    virtual void On_InventoryStateChanged() = 0;

private:
    void On_State() { On_InventoryStateChanged(); }
    bool m_Listens = false;
};

} // namespace Emberwild::GUISystem
