#pragma once
// The crafting queue of the game screen: the tryer of the inventory's
// CraftItem. Up to m_MaxElements orders (active and waiting) are shown, the
// newest at the top; one crafts at a time and the others follow first in,
// first out. It sits outside every window, since a closed window deactivates
// its content and that would stop production.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/items/CraftData.h"
#include "game/items/gui/QueueElement.h"

namespace Emberwild {
class PlayerEventHandler;
}

namespace Emberwild::GUISystem {

class ItemContainer;

class CraftingQueue : public Engine::Component {
public:
    static constexpr int kMaxCraftAmount = 999;

    // Settings.
    Engine::Ref<ItemContainer> m_Inventory; // the "Inventory" grid
    Engine::Ref<Engine::GameObject> m_QueueElementTemplate;
    Engine::Ref<Engine::Transform> m_QueueParent;
    int m_MaxElements = 8;

    // Empty when the order may be crafted from `inventory`, else why not.
    static std::string Check(const CraftData& craftData, const ItemContainer& inventory);

    bool Try_CraftItem(CraftData& craftData);
    // Every order, the active one first, then in production order.
    std::vector<QueueElement*> Elements() const;
    int LiveCount() const;
    // Cancels every order, giving back what was not made (before the player is saved).
    void CancelAll();
    // Binds the local player: at its death the orders go without a refund,
    // as the ingredients would have gone with the inventory.
    void SetPlayer(PlayerEventHandler* player);

    void Start() override;
    void OnDestroy() override;

private:
    void StartNext();
    void Activate(QueueElement& element);
    void On_CraftingCanceled(QueueElement& element);
    void On_PlayerDeath();
    void UnbindPlayer();

    std::vector<Engine::Ref<QueueElement>> m_Queue; // waiting, newest first
    Engine::Ref<QueueElement> m_ActiveElement;
    Engine::Ref<PlayerEventHandler> m_Player;
};

} // namespace Emberwild::GUISystem
