#pragma once
// The defense of the worn armour on the equipment screen, as "27%".
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/items/gui/GUIBehaviour.h"

namespace Emberwild::GUISystem {

class PlayerStatsGUI : public GUIBehaviour<> {
public:
    Engine::Ref<Engine::Text> m_DefenseText;

    // Binds the local player and shows its defense now; repeating it moves the binding.
    void SetPlayer();
    void OnDestroy() override;

private:
    void OnChanged_Defense();
    Engine::Ref<PlayerEventHandler> m_Bound;
};

} // namespace Emberwild::GUISystem
