#pragma once
// The screen root: finds every slot grid under it (inactive ones included)
// when it is created, looks them up by name, knows the local player's hub,
// decides whether the pointer rests on a rectangle that keeps a slot
// selected, and plays the inventory's open and close sounds.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerEventHandler.h"

namespace Emberwild::GUISystem {

class ItemContainer;

class GUIController : public Engine::Component {
public:
    // The scene's one controller, found on first use and kept.
    static GUIController* Instance();

    Engine::Ref<PlayerEventHandler> Player;
    std::vector<Engine::Ref<ItemContainer>> Containers;

    // Settings.
    Engine::Ref<Engine::Canvas> m_Canvas; // the top canvas drags float on
    Engine::Ref<Engine::GameObject> m_GUICamera;
    std::string m_Font;
    std::vector<Engine::Ref<Engine::RectTransform>> m_SelectionBlockers;
    Engine::AudioClipPtr m_InventoryOpenClip;
    Engine::AudioClipPtr m_InventoryCloseClip;

    // The first grid with this name; null with a warning when there is none.
    ItemContainer* GetContainer(const std::string& name) const;
    void SetPlayer(PlayerEventHandler* player) { Player = player; }
    // True while the pointer (or a finger) lies inside an active blocker.
    bool MouseOverSelectionKeeper() const;
    // Layout aid: every grid not bound yet shows its preview slots.
    void ApplyForAllCollections();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void On_InventoryStateChanged();
    bool m_ListensToState = false;
};

} // namespace Emberwild::GUISystem
