#pragma once
// The shop's tab row: the crafting screen's tabs and highlight, and the
// item list shown once a tab is chosen.
#include "engine/core/Ref.h"
#include "game/items/gui/CraftingMenu.h"

namespace Emberwild {

class PurchasesMenu : public GUISystem::CraftingMenu {
public:
    Engine::Ref<Engine::GameObject> itemsList;

    void Start() override;
    void OnDestroy() override;

private:
    void On_Selected();
};

} // namespace Emberwild
