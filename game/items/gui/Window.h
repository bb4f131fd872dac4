#pragma once
// A panel that shows and hides with the inventory state: its canvas group
// switches input and hit-testing, its animator plays the show, hide and
// refresh animations, and a normal close leaves the panel drawn for the
// 0.5 seconds the hide animation takes before the content goes.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/items/InventoryState.h"

namespace Emberwild::GUISystem {

enum class OpenTrigger { InventoryOpened = 0, SpecificState = 1, Manual = 2 };

class Window : public Engine::Component {
public:
    static constexpr float kDisableDelay = 0.5f; // seconds from the hide trigger to the content going

    bool IsOpen = false;

    // Settings.
    float m_HideSpeed = 1.3f;
    float m_ShowSpeed = 1.3f;
    float m_RefreshSpeed = 1.3f;
    OpenTrigger m_OpenTrigger = OpenTrigger::InventoryOpened;
    InventoryState m_StateTrigger = InventoryState::Normal;
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::GameObject> content; // the panel's first child, taken when the window first runs

    void Open();
    void Close(bool instant);
    void Refresh();

    void Start() override;
    void OnDestroy() override;

private:
    void On_InventoryStateChanged();
    void SetSpeeds();
    void Trigger(const char* name);
    void Disable();
    Engine::Routine DisableAfterDelay();

    bool m_ListensToState = false;
};

} // namespace Emberwild::GUISystem
