#include "game/multiplayer/PlayerManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "base/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/RoomGameController.h"
#include "game/player/CCDrivenController.h"
#include "game/player/FootstepPlayer.h"
#include "game/vitals/PlayerDeathHandler.h"
#include "game/player/MouseLook.h"
#include "game/vitals/PlayerVitals.h"
#include "game/world/RaycastManager.h"
#include "net/client/StreamReader.h"
#include "net/client/StreamWriter.h"

using namespace Engine;

namespace Emberwild {
namespace {

bool IsMaster() {
    const Net::NetworkClient* client = NetworkService::Client();
    return client && client->IsMasterClient();
}

} // namespace

bool PlayerManager::IsMine() const {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    return !identity || identity->isMine;
}

void PlayerManager::CleanupNulls() {
    for (std::size_t i = allPlayers.size(); i-- > 0;)
        if (!allPlayers[i]) allPlayers.erase(allPlayers.begin() + static_cast<std::ptrdiff_t>(i));
}

void PlayerManager::Awake() {
    if (!IsMine() && rigidbody) rigidbody->SetIsKinematic(true);
}

void PlayerManager::OnEnable() {
    if (!IsMaster()) return;
    const Ref<PlayerManager> self(this);
    if (std::find(allPlayers.begin(), allPlayers.end(), self) == allPlayers.end()) allPlayers.push_back(self);
}

void PlayerManager::OnDisable() { RemoveFromAll(); }
void PlayerManager::OnDestroy() { RemoveFromAll(); }

void PlayerManager::RemoveFromAll() {
    if (!IsMaster()) return;
    const Ref<PlayerManager> self(this);
    std::erase(allPlayers, self);
}

void PlayerManager::OnNetworkInstantiate(const Net::InstantiationInfo& info) {
    if (info.isMine)
        BecomeOwner();
    else
        BecomeRemote();
    BindStream();
}

void PlayerManager::BecomeOwner() {
    for (const Ref<GameObject>& object : ownerOnly)
        if (object) object->SetActive(true);
    if (raycastManager) raycastManager->SetEnabled(true);
    if (characterController) characterController->m_IsMine = true;
    if (playerVitals) playerVitals->SetOwnedLocally(true);
    if (playerDeathHandler) {
        playerDeathHandler->AutoRespawn = true;
        playerDeathHandler->EnableRagdoll = false; // the owner never sees its own body
    }
    if (footsteps) footsteps->SetEnabled(true);
}

void PlayerManager::BecomeRemote() {
    if (raycastManager) raycastManager->SetEnabled(false);
    if (characterController) characterController->m_IsMine = false;
    if (playerVitals) playerVitals->SetOwnedLocally(false);
    // The owner respawns; this copy falls limp and goes with the owner's network destroy.
    if (playerDeathHandler) {
        playerDeathHandler->AutoRespawn = false;
        playerDeathHandler->EnableRagdoll = true;
    }
    if (footsteps) footsteps->SetEnabled(false);
    if (characterModel) characterModel->SetActive(true);
    if (rigidbody) rigidbody->SetIsKinematic(true);
}

// The owner writes the movement state and then its look angle; the others read the same.
void PlayerManager::BindStream() {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view) return;
    const Ref<PlayerManager> self(this);
    view->SetObserver(
        [self](Net::StreamWriter& stream) {
            if (!self || !self->characterController) return;
            self->characterController->SerializeState(stream);
            stream.Write(self->mouseLook ? self->mouseLook->lookAngle() : 0.0f);
        },
        [self](Net::StreamReader& stream, const Net::RpcInfo&) {
            if (!self || !self->characterController || !self->characterController->SerializeState(stream)) return;
            if (const auto angle = stream.Read<float>()) self->lookAngle = *angle;
        });
}

void PlayerManager::Update() {
    if (IsMine()) return;
    lookAngleSmooth += (lookAngle - lookAngleSmooth) * Mathf::Clamp01(9.0f * Time::deltaTime());
}

void PlayerManager::Respawn() {
    if (m_GameController) m_GameController->Respawn();
}

} // namespace Emberwild
