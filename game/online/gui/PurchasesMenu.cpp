/*
 * Shows the shop's item list whenever the selected category changes, on top of what the crafting
 * menu does.
 */
#include "game/online/gui/PurchasesMenu.h"

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"

namespace Emberwild {

void PurchasesMenu::Start() {
    // Subscribed before the base Start, so a tab selected in there already opens the list.
    SelectedCategory.AddChangeListener(BindTo<void()>(this, &PurchasesMenu::On_Selected));
    CraftingMenu::Start();
    if (Engine::GameObject* highlight = Highlight()) highlight->transform().SetLocalScale(Engine::Vector3::One());
}

void PurchasesMenu::OnDestroy() { SelectedCategory.RemoveChangeListener({this, &PurchasesMenu::On_Selected}); }

void PurchasesMenu::On_Selected() {
    if (itemsList) itemsList->SetActive(true);
}

} // namespace Emberwild
