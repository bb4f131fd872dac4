#pragma once
// The station windows of the inventory screen, each opening with its own
// inventory state beside the inventory: "Loot" (a box), Furnace and Campfire
// (grids "<Kind>Fuel", "<Kind>Input", "<Kind>Output", a progress bar and a
// flame icon) and Anvil ("AnvilInput", "AnvilResult", the bill, a progress bar
// and the button "RepairButton"). Built under the screen root before its
// controller, so the controller finds the grids.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Emberwild::Content {

void BuildStationWindows(Engine::Transform& root, const Engine::Ref<Engine::GameObject>& slotTemplate, float slotSize);

} // namespace Emberwild::Content
