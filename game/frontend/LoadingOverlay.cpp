/*
 * Checks after each frame's updates whether the map can be shown, and hides its own object once
 * the player's view is in place and no window is open or still starting.
 */
#include "game/frontend/LoadingOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/items/gui/Window.h"

using namespace Engine;

namespace Emberwild {

bool LoadingOverlay::PlayerViewPlaced() {
    const GameObject* camera = GameController::WorldCamera.Get();
    // A camera without a parent does not count as placed, even when the player already exists.
    return GameController::LocalPlayer && camera && camera->transform().parent();
}

bool LoadingOverlay::WindowsHidden() {
    // One window that has not started or is still open is enough to keep waiting; with no windows
    // found the check passes.
    for (const GUISystem::Window* window : GameObject::FindObjectsOfType<GUISystem::Window>())
        if (!window->started() || window->IsOpen) return false;
    return true;
}

void LoadingOverlay::LateUpdate() {
    ++m_Frames;
    if (!PlayerViewPlaced() || !WindowsHidden()) return;
    Log::Info("[LoadingOverlay] - The map is ready after " + std::to_string(m_Frames) +
              (m_Frames == 1 ? " frame" : " frames"));
    gameObject().SetActive(false);
}

} // namespace Emberwild
