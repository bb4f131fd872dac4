/*
 * Enters and leaves the pause by applying one flag to several things: time and sound when offline,
 * the view, the input object and the two canvases. SetPause() is where the flag changes, and
 * Menu() goes through it to undo a pause before the room or scene is left. OnDestroy() restores
 * time and sound for a scene that goes away while still paused.
 */
#include "game/frontend/PauseManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/player/MouseLook.h"

using namespace Engine;

namespace Emberwild {
namespace {

bool Offline() {
    // No client counts as offline, so a game without the network service still freezes when
    // paused.
    const Net::NetworkClient* client = NetworkService::Client();
    return !client || client->OfflineMode();
}

MouseLook* LocalMouseLook() {
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    const PlayerManager* manager = hub ? hub->GetComponent<PlayerManager>() : nullptr;
    return manager ? manager->mouseLook.Get() : nullptr;
}

} // namespace

const PauseManager* PauseManager::Current() { return GameObject::FindObjectOfType<PauseManager>(); }

void PauseManager::SetPause(bool paused) {
    m_Paused = paused;
    if (Offline()) {
        Time::SetTimeScale(paused ? 0.0f : 1.0f);
        AudioSystem::SetPaused(paused);
    }
    // Each link from the local player to its MouseLook may be missing; the reference then stays
    // empty and the search runs again at the next call.
    if (!mouseLook) mouseLook = LocalMouseLook();
    if (mouseLook) mouseLook->SetEnabled(!paused);
    BlockPlayerInput(paused);
    if (mainCanvas) mainCanvas->SetActive(!paused);
    if (pauseCanvas) pauseCanvas->SetActive(paused);
}

// Online the world keeps running, so a held key or stick would walk the paused player on.
void PauseManager::BlockPlayerInput(bool blocked) {
    if (playerInput) playerInput->SetActive(!blocked);
    if (!blocked) return;
    if (PlayerEventHandler* hub = GameController::LocalPlayer.Get()) {
        hub->MovementInput.Set(Vector2::Zero());
        hub->LookInput.Set(Vector2::Zero());
    }
}

void PauseManager::Menu() {
    // Comes before leaving, so time and sound are restored while the offline state can still be
    // read, and OnDestroy() then has nothing to undo.
    SetPause(false);
    Net::NetworkClient* client = NetworkService::Client();
    if (client && client->InRoom())
        client->LeaveRoom();
    else
        SceneManager::LoadScene(MultiplayerConnector::kMenuScene);
}

void PauseManager::Exit() { Application::Quit(); }

// A scene left while paused must not leave the next one stopped and silent.
void PauseManager::OnDestroy() {
    if (!m_Paused) return;
    if (Offline()) {
        Time::SetTimeScale(1.0f);
        AudioSystem::SetPaused(false);
    }
}

} // namespace Emberwild
