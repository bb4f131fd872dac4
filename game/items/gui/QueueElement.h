#pragma once
// One crafting order on the game screen: takes the ingredients when it is
// initialised, then, once started, produces its units one at a time, each
// after the recipe's duration, into the "Inventory" grid. Cancelling gives
// back the ingredients of every unit not produced yet (the one in progress
// included). An element is waiting, active or gone; a gone element does
// nothing more, so a second cancel or a unit due in the same frame can
// never hand out items twice.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Message.h"
#include "game/items/CraftData.h"

namespace Emberwild::GUISystem {

class ItemContainer;

class QueueElement : public Engine::Component {
public:
    QueueElement() = default;
    // A copy (an element made from the template) has the settings only.
    QueueElement(const QueueElement& o);

    Message<QueueElement&> Cancel;
    Message<> Complete;

    // Settings.
    Engine::Ref<Engine::Image> m_Icon;
    Engine::Ref<Engine::Text> m_RemainedTime;
    Engine::Ref<Engine::Image> m_ProgressBar;
    Engine::Ref<Engine::Button> m_CancelButton; // calls CancelCrafting

    // Takes the ingredients and shows the order; later calls do nothing.
    // The caller has checked the order (CraftingQueue::Check).
    void Initialize(const CraftData& craftData, ItemContainer* inventory);
    void StartCrafting();
    void CancelCrafting();
    // Gone without giving anything back (the player died and the
    // ingredients went with the inventory).
    void Discard();

    bool IsGone() const { return m_Gone; }
    bool IsCrafting() const { return m_Crafting; }
    const ItemDataPtr& Result() const { return m_Result; }
    int AmountRemained() const { return m_AmountToCraftRemained; }
    int ShownSeconds() const { return m_ShownSeconds; }
    float Progress() const { return m_Progress; }
    std::string RemainedTimeText() const;

    void OnDestroy() override;

private:
    Engine::Routine Produce();
    void Show(float timeLeft);
    void SetProgress(float progress);
    bool ProduceOne();
    void Finish();
    bool Leave();
    void Remove();
    void Refund(const ItemDataPtr& item, int amount);
    void On_CancelClicked() { CancelCrafting(); }

    CraftData m_CraftData;
    ItemDataPtr m_Result;
    Engine::Ref<ItemContainer> m_Inventory;
    int m_AmountToCraftRemained = 0;
    bool m_Initialized = false;
    bool m_Crafting = false;
    bool m_Gone = false;
    int m_ShownSeconds = 0;
    float m_Progress = 0.0f;
    Engine::RoutineHandle m_Production;
};

} // namespace Emberwild::GUISystem
