#pragma once
// One recipe of the crafting list: the item's name and icon. Selection
// behaves as a slot's does: deselected while the pointer rests on a
// selection blocker (the inspector's panel), it selects itself again one
// frame later, so the inspector's buttons keep it inspected.
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Message.h"
#include "game/items/ItemDatabase.h"

namespace Emberwild::GUISystem {

class RecipeSlot : public Engine::Selectable {
public:
    RecipeSlot() = default;
    // A copy (a slot made from the template) has the settings and no listeners.
    RecipeSlot(const RecipeSlot& o) : Selectable(o), m_RecipeName(o.m_RecipeName), m_Icon(o.m_Icon) {}

    Message<Engine::BaseEventData&, RecipeSlot&> E_Deselect;
    Message<Engine::PointerEventData&, RecipeSlot&> PointerUp;

    ItemDataPtr Result;

    // Settings.
    Engine::Ref<Engine::Text> m_RecipeName;
    Engine::Ref<Engine::Image> m_Icon;

    void ShowRecipeForItem(const ItemDataPtr& item);

    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnDeselect(Engine::BaseEventData& data) override;

private:
    Engine::Routine SelectNextFrame();
};

} // namespace Emberwild::GUISystem
