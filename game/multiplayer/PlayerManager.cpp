/*
 * Sets a player object up as the owner's own or as a copy of someone else's, and keeps the copies
 * in step. OnNetworkInstantiate picks the role, binds the movement stream and the RPCs, and a copy
 * then asks its owner for the current state. After that the stream carries movement and look
 * angle, and RPCs carry armor changes. What arrives by RPC is checked for sender, types and ranges
 * before it touches the player. The master alone adds players to and removes them from allPlayers
 * as they are enabled and disabled.
 */
#include "game/multiplayer/PlayerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"
#include "base/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/multiplayer/RoomGameController.h"
#include "game/multiplayer/gui/NickLabel.h"
#include "game/player/CCDrivenController.h"
#include "game/core/PlayerEventHandler.h"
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
    // A player without a network identity, as in an offline scene, counts as this client's own.
    return !identity || identity->isMine;
}

void PlayerManager::CleanupNulls() {
    // Goes from the back, so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = allPlayers.size(); i-- > 0;)
        if (!allPlayers[i]) allPlayers.erase(allPlayers.begin() + static_cast<std::ptrdiff_t>(i));
}

void PlayerManager::Awake() {
    // NetworkObject starts with isMine true and CreateObject fills it in only after the template
    // is instantiated, so a copy may still look owned here; BecomeRemote sets the body kinematic
    // again.
    if (!IsMine() && rigidbody) rigidbody->SetIsKinematic(true);
    // One flag per piece, in the same order: ShowEquipment indexes both lists together, so their
    // sizes must stay equal. The last piece starts as worn; four pieces give false, false, false,
    // true.
    equipmentID.assign(equipment.size(), false);
    if (!equipmentID.empty()) equipmentID.back() = true;
    ShowEquipment();
}

void PlayerManager::ShowEquipment() {
    for (std::size_t i = 0; i < equipment.size(); ++i)
        if (equipment[i]) equipment[i]->SetActive(equipmentID[i]);
}

std::string PlayerManager::OwnerNickname() const {
    const Net::NetworkClient* client = NetworkService::Client();
    const NetworkObject* identity = GetComponent<NetworkObject>();
    if (!client) return {};
    if (!identity || identity->isMine) return client->Nickname();
    const auto owner = client->PlayerByActor(identity->owner);
    // An owner the client no longer knows yields an empty name.
    return owner ? owner->nickname : std::string{};
}

void PlayerManager::OnEnable() {
    if (!IsMaster()) return;
    const Ref<PlayerManager> self(this);
    // OnEnable runs again after every disable, so the list is searched first to keep each player
    // in it once.
    if (std::find(allPlayers.begin(), allPlayers.end(), self) == allPlayers.end()) allPlayers.push_back(self);
}

void PlayerManager::OnDisable() { RemoveFromAll(); }
void PlayerManager::OnDestroy() { RemoveFromAll(); }

void PlayerManager::RemoveFromAll() {
    if (!IsMaster()) return;
    const Ref<PlayerManager> self(this);
    // Runs on disable and again on destroy; the second time there is nothing left to erase.
    std::erase(allPlayers, self);
}

void PlayerManager::OnNetworkInstantiate(const Net::InstantiationInfo& info) {
    if (info.isMine)
        BecomeOwner();
    else
        BecomeRemote();
    BindStream();
    const NetworkObject* identity = GetComponent<NetworkObject>();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view) return;
    // The handlers are registered before the request goes out, so the owner's InfoAcceptRPC finds
    // one waiting.
    BindRpcs(*view);
    if (!info.isMine)
        if (Net::NetworkClient* client = NetworkService::Client())
            client->RpcToPlayer(view->Id(), "InfoRequestRPC", info.owner);
}

void PlayerManager::BindRpcs(Net::NetworkView& view) {
    // Each handler holds a Ref and tests it when called, so a message that arrives after this
    // player is destroyed does nothing.
    const Ref<PlayerManager> self(this);
    view.RegisterRpc("InfoRequestRPC", [self](const Net::Values&, const Net::RpcInfo& info) {
        if (self) self->InfoRequestRPC(info);
    });
    view.RegisterRpc("InfoAcceptRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (self) self->InfoAcceptRPC(args, info);
    });
    view.RegisterRpc("EquipArmorRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (self) self->EquipArmorRPC(args, info);
    });
}

bool PlayerManager::FromOwner(const Net::RpcInfo& info, const char* method) const {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    // Passes only on a copy, and only for its owner: with owner 3, a call from actor 2 is dropped.
    // The owner's own object refuses too, because its state is changed locally and not by
    // messages.
    if (identity && !identity->isMine && info.sender == identity->owner) return true;
    Log::Warning(std::string("[PlayerManager] - ") + method + " from actor " + std::to_string(info.sender) +
                 " dropped: only the owner of a player changes its copies");
    return false;
}

// The owner answers the one who asked, with the state a late joiner cannot
// have seen: health, worn pieces, weapon (-1: none) and aiming.
void PlayerManager::InfoRequestRPC(const Net::RpcInfo& info) {
    Net::NetworkClient* client = NetworkService::Client();
    // Copies stay silent, so the asker gets one answer, from the client that holds the real state.
    if (!IsMine() || !client) return;
    Net::ValueArray worn;
    for (const bool w : equipmentID) worn.emplace_back(w);
    // Without a hub the answer falls back to full health, not aiming; without a weapon manager, to
    // no weapon. The four values must keep the order and types InfoAcceptRPC checks for.
    const float health = playerEventHandler ? playerEventHandler->Health.Get() : 100.0f;
    const bool aiming = playerEventHandler && playerEventHandler->Aim.Active();
    const std::int32_t weapon = weaponManager ? weaponManager->WeaponID : -1;
    client->RpcToPlayer(info.view, "InfoAcceptRPC", info.sender,
                        {Net::Value(health), Net::Value(std::move(worn)), Net::Value(weapon), Net::Value(aiming)});
}

void PlayerManager::InfoAcceptRPC(const Net::Values& args, const Net::RpcInfo& info) {
    if (!FromOwner(info, "InfoAcceptRPC")) return;
    // A wrong argument count leaves both pointers null, and the test below then stops before
    // args[2] and args[3] are read. Everything is validated before the first change, so a dropped
    // message leaves the copy as it was.
    const float* health = args.size() == 4 ? args[0].Get<float>() : nullptr;
    const Net::ValueArray* worn = args.size() == 4 ? args[1].Get<Net::ValueArray>() : nullptr;
    if (!health || !worn || !args[2].Get<std::int32_t>() || !args[3].Get<bool>()) {
        Log::Warning("[PlayerManager] - InfoAcceptRPC dropped: expected (float, bool array, int, bool)");
        return;
    }
    // NaN compares false with both limits and would pass them, hence the separate isfinite test.
    // The flag count must equal the piece count because the loop below indexes both.
    if (!std::isfinite(*health) || *health < 0.0f || *health > 100.0f || worn->size() != equipment.size() ||
        !std::all_of(worn->begin(), worn->end(), [](const Net::Value& v) { return v.Is<bool>(); })) {
        Log::Warning("[PlayerManager] - InfoAcceptRPC dropped: health outside 0..100 or " +
                     std::to_string(worn->size()) + " worn flags for " + std::to_string(equipment.size()) + " pieces");
        return;
    }
    const int weapon = *args[2].Get<std::int32_t>();
    // With three weapons -1 to 2 is accepted; without a weapon manager the count is 0 and only -1
    // passes.
    const int weapons = weaponManager ? static_cast<int>(weaponManager->weapons.size()) : 0;
    if (weapon < -1 || weapon >= weapons) {
        Log::Warning("[PlayerManager] - InfoAcceptRPC dropped: weapon " + std::to_string(weapon) + " outside -1.." +
                     std::to_string(weapons - 1));
        return;
    }
    if (playerVitals) playerVitals->ChangeHealth(*health);
    for (std::size_t i = 0; i < equipment.size(); ++i) equipmentID[i] = *(*worn)[i].Get<bool>();
    ShowEquipment();
    if (weaponManager) {
        weaponManager->EquipWeaponRPC(weapon);
        weaponManager->SetAimRPC(*args[3].Get<bool>());
    }
}

void PlayerManager::EquipArmorRPC(const Net::Values& args, const Net::RpcInfo& info) {
    if (!FromOwner(info, "EquipArmorRPC")) return;
    const std::int32_t* index = args.size() == 2 ? args[0].Get<std::int32_t>() : nullptr;
    const bool* worn = args.size() == 2 ? args[1].Get<bool>() : nullptr;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    if (!index || !worn || *index < 0 || static_cast<std::size_t>(*index) >= equipment.size()) {
        Log::Warning("[PlayerManager] - EquipArmorRPC dropped: expected (index below " +
                     std::to_string(equipment.size()) + ", bool)");
        return;
    }
    equipmentID[static_cast<std::size_t>(*index)] = *worn;
    ShowEquipment();
}

void PlayerManager::EquipArmor(int index, bool worn) {
    if (index < 0 || static_cast<std::size_t>(index) >= equipmentID.size()) {
        Log::Warning("[PlayerManager] - EquipArmor: no equipment piece " + std::to_string(index));
        return;
    }
    const NetworkObject* identity = GetComponent<NetworkObject>();
    // The others apply the change through EquipArmorRPC. With no client or no view id there is
    // nobody to tell, and only the flag below changes.
    if (Net::NetworkClient* client = NetworkService::Client(); client && identity && identity->viewId != 0)
        client->Rpc(identity->viewId, "EquipArmorRPC", Net::RpcTarget::Others,
                    {Net::Value(std::int32_t{index}), Net::Value(worn)});
    // InfoRequestRPC sends these flags, so a player who joins later learns of this change too.
    equipmentID[static_cast<std::size_t>(index)] = worn;
}

// The mirror of BecomeRemote: a part switched by role needs its setting in both. Each part is
// optional and skipped when unset.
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
    // The body model is shown on copies, where other players look at it, and the rigidbody turns
    // kinematic because the owner's stream decides the movement, not local physics.
    if (characterModel) characterModel->SetActive(true);
    if (rigidbody) rigidbody->SetIsKinematic(true);
    // Names are typed by players; the label shows them as typed.
    if (nickLabel) {
        nickLabel->SetEnabled(true);
        // A label that is already assigned is kept; one is requested only when there is none.
        if (!nickname) nickname = nickLabel->EnsureLabel();
    }
    if (nickname) nickname->text = RichText::Escape(OwnerNickname());
    ShowEquipment();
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
            // An angle is written even without a mouse look, as 0, so the reader finds the same
            // layout each time.
            stream.Write(self->mouseLook ? self->mouseLook->lookAngle() : 0.0f);
        },
        [self](Net::StreamReader& stream, const Net::RpcInfo&) {
            // When the movement state cannot be read, the angle behind it is not read either and
            // the last one stays.
            if (!self || !self->characterController || !self->characterController->SerializeState(stream)) return;
            // A look angle that is not a finite number keeps the last good one.
            if (const auto angle = stream.Read<float>(); angle && std::isfinite(*angle))
                self->lookAngle = Mathf::Clamp(*angle, -kMaxLookAngle, kMaxLookAngle);
        });
}

void PlayerManager::Update() {
    if (IsMine()) return;
    // Closes a share of the gap each frame: at 0.02 s the share is 0.18, so from 0 towards 10 the
    // angle goes to 1.8, then 3.276. Clamp01 caps the share at 1, so a frame longer than a ninth
    // of a second lands on the target instead of overshooting.
    lookAngleSmooth += (lookAngle - lookAngleSmooth) * Mathf::Clamp01(9.0f * Time::deltaTime());
    if (animator) animator->SetFloat("Body_Vertical", lookAngleSmooth);
}

void PlayerManager::Respawn() {
    // Without a game controller the request is dropped.
    if (m_GameController) m_GameController->Respawn();
}

} // namespace Emberwild
