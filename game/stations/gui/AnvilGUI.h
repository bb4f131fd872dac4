/*
 * Keeps the screen's widgets and colours together with the anvil on show. m_CurrentAnvil and
 * m_Showing are set together on opening and cleared together on closing, so the flag without the
 * anvil tells Update that the anvil has gone. Readiness changes and slot refreshes take the same
 * path, a full rebuild of the requirements text.
 */
#pragma once
// The anvil's screen: input and result grids, the repair bill in enough and
// not-enough colours, the progress bar and the repair button.
#include <string>

#include "base/math/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/gui/ItemContainer.h"
#include "game/stations/Anvil.h"
#include "game/stations/gui/StationScreenBinding.h"

namespace Emberwild::GUISystem {

class AnvilGUI : public StationScreenBinding {
public:
    AnvilGUI() = default;
    AnvilGUI(const AnvilGUI& o);

    Engine::Ref<Engine::Text> m_RequiredItemsText;
    Engine::Color m_HasEnoughColor{1, 0.92157f, 0.01569f, 1};
    Engine::Color m_NotEnoughColor{1, 0, 0, 1};
    Engine::Ref<Engine::Image> m_ProgressBar;
    Engine::Ref<Engine::Button> m_RepairButton;
    Engine::Ref<ItemContainer> m_InventoryContainer, m_InputContainer, m_ResultContainer;
    // Filled once by Start from the two colours, so a colour changed later does not reach the
    // text.
    std::string m_EnoughHex, m_NotEnoughHex;
    Engine::Ref<Anvil> m_CurrentAnvil;

    // "#RRGGBB", upper-case.
    static std::string ToHex(Engine::Color color);
    bool Try_OpenAnvil(Anvil*& anvil);
    void UpdateRequiredItemsList();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void On_InventoryStateChanged() override;

private:
    void On_Progress();
    void On_Ready() { UpdateRequiredItemsList(); }
    void On_SlotRefreshed(Slot&) { UpdateRequiredItemsList(); }
    void Forget();
    bool m_Showing = false;
};

} // namespace Emberwild::GUISystem
