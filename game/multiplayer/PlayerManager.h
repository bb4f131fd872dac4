#pragma once
// Sits on the networked player template and makes each copy behave as the
// owner's (controls, camera, ray) or as a remote puppet that follows the
// owner's stream.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/items/gui/ArmorWearer.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/vitals/IPlayerRespawner.h"
#include "net/client/RpcInfo.h"
#include "net/protocol/Value.h"

namespace Engine {
class Animator;
class GameObject;
class Text;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Emberwild {

class CCDrivenController;
class FootstepPlayer;
class PlayerDeathHandler;
class PlayerWeapon;
class MouseLook;
class NickLabel;
class PlayerEventHandler;
class PlayerStats;
class PlayerVitals;
class RaycastManager;
class RoomGameController;

class PlayerManager : public Engine::Component,
                      public INetworkInstantiated,
                      public IPlayerRespawner,
                      public GUISystem::ArmorWearer {
public:
    Engine::Ref<CCDrivenController> characterController;
    Engine::Ref<Engine::Transform> worldCameraRoot;
    Engine::Ref<MouseLook> mouseLook;
    Engine::Ref<Engine::GameObject> characterModel;
    Engine::Ref<PlayerEventHandler> playerEventHandler;
    Engine::Ref<RaycastManager> raycastManager;
    Engine::Ref<PlayerVitals> playerVitals;
    Engine::Ref<PlayerStats> playerStats;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Ref<PlayerDeathHandler> playerDeathHandler;
    Engine::Ref<FootstepPlayer> footsteps; // the owner's copy only
    Engine::Ref<PlayerWeapon> weaponManager;
    Engine::Ref<Engine::Text> nickname; // the name label above the body
    Engine::Ref<NickLabel> nickLabel;   // places it; enabled on remote copies only
    Engine::Ref<Engine::Animator> animator;
    // Wearable pieces on the body, by equipment index; the last one is worn from the start.
    std::vector<Engine::Ref<Engine::GameObject>> equipment;
    // Objects only the owner's copy uses (the look root with its cameras,
    // input); inactive in the template.
    std::vector<Engine::Ref<Engine::GameObject>> ownerOnly;
    Engine::Ref<RoomGameController> m_GameController;
    float lookAngle = 0.0f;
    float lookAngleSmooth = 0.0f;
    std::vector<bool> equipmentID;                // which pieces are worn; the length of `equipment`
    static constexpr float kMaxLookAngle = 90.0f; // degrees either way
    // Every player character in the room, kept on the master only.
    static inline std::vector<Engine::Ref<PlayerManager>> allPlayers;
    static void CleanupNulls();

    bool IsMine() const;
    // Tells the other clients that piece `index` is now worn or not, and keeps the flag.
    void EquipArmor(int index, bool worn) override;
    bool IsWorn(int index) const override {
        return index >= 0 && static_cast<std::size_t>(index) < equipmentID.size() &&
               equipmentID[static_cast<std::size_t>(index)];
    }
    void Respawn();
    void RespawnPlayer() override { Respawn(); }
    // The nickname of this character's owner (the local player's on its own copy).
    std::string OwnerNickname() const;
    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void BecomeOwner();
    void BecomeRemote();
    void BindStream();
    void BindRpcs(Net::NetworkView& view);
    void InfoRequestRPC(const Net::RpcInfo& info);
    void InfoAcceptRPC(const Net::Values& args, const Net::RpcInfo& info);
    void EquipArmorRPC(const Net::Values& args, const Net::RpcInfo& info);
    // A call that changes this copy must come from its owner, to a remote copy.
    bool FromOwner(const Net::RpcInfo& info, const char* method) const;
    void ShowEquipment();
    void RemoveFromAll();
};

} // namespace Emberwild
