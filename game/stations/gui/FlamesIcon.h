#pragma once
// The flame on a station screen: its animator's "Loop" follows the burning
// while the screen is open and stops when the inventory closes.
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "game/stations/gui/SmeltingStationGUI.h"

namespace Emberwild::GUISystem {

class FlamesIcon : public StationScreenBinding {
public:
    FlamesIcon() = default;
    FlamesIcon(const FlamesIcon& o)
        : StationScreenBinding(o), m_SmeltingStationGUI(o.m_SmeltingStationGUI), m_Animator(o.m_Animator) {}

    Engine::Ref<SmeltingStationGUI> m_SmeltingStationGUI;
    Engine::Ref<Engine::Animator> m_Animator;

protected:
    void Start() override;
    void OnDestroy() override;
    void On_InventoryStateChanged() override;

private:
    void On_BurningChanged();
    void SetLoop(bool loop);
};

} // namespace Emberwild::GUISystem
