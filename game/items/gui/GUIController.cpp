/*
 * Collects the slot grids below the screen root in Awake and serves them by name from then on.
 * Start listens to the inventory's state to play a sound on each change, and OnDestroy takes that
 * listener away again. The pointer test and the preview call work directly on the stored
 * references and skip empty ones.
 */
#include "game/items/gui/GUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "game/core/AudioUtils.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

namespace {
constexpr float kInventorySoundVolume = 0.6f;
}

GUIController* GUIController::Instance() {
    static Engine::Ref<GUIController> instance;
    // The search runs again whenever the kept reference is empty, so an early call that finds
    // nothing does no lasting harm.
    if (!instance) instance = Engine::GameObject::FindObjectOfType<GUIController>(true);
    return instance.Get();
}

void GUIController::Awake() {
    Containers.clear();
    for (ItemContainer* container : GetComponentsInChildren<ItemContainer>(true)) Containers.emplace_back(container);
    // A player set before Awake is kept; the local player only fills the gap.
    if (!Player) Player = GameController::LocalPlayer;
}

void GUIController::Start() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    inventory->State.AddChangeListener(BindTo<void()>(this, &GUIController::On_InventoryStateChanged));
    // Remembered so that OnDestroy removes the listener only if it was added; without an inventory
    // here, the sounds stay off.
    m_ListensToState = true;
}

void GUIController::OnDestroy() {
    if (!m_ListensToState) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener({this, &GUIController::On_InventoryStateChanged});
}

ItemContainer* GUIController::GetContainer(const std::string& name) const {
    for (const auto& container : Containers)
        if (container && container->Name() == name) return container.Get();
    Engine::Log::Warning("No container with the name " + name + " found!");
    return nullptr;
}

bool GUIController::MouseOverSelectionKeeper() const {
    const Engine::Input* input = Engine::InputSystem::Current();
    if (!input) return false;
    // The mouse position and all touches are tested alike, and one point inside one blocker is
    // enough.
    std::vector<Engine::Vector2> points{input->mousePosition()};
    for (const Engine::Touch& touch : input->touches()) points.push_back(touch.position);
    for (const auto& blocker : m_SelectionBlockers) {
        // A blocker under an inactive parent does not count, so the rectangle of a hidden panel
        // cannot keep a selection.
        if (!blocker || !blocker->gameObject().activeInHierarchy()) continue;
        for (Engine::Vector2 point : points)
            if (blocker->Contains(point)) return true;
    }
    return false;
}

void GUIController::ApplyForAllCollections() {
    for (const auto& container : Containers)
        if (container) container->BuildPreview();
}

void GUIController::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory || !GameController::Audio) return;
    // Any state other than closed plays the open clip.
    const Engine::AudioClipPtr& clip = inventory->IsClosed() ? m_InventoryCloseClip : m_InventoryOpenClip;
    GameController::Audio->Play2D(clip, kInventorySoundVolume);
}

} // namespace Emberwild::GUISystem
