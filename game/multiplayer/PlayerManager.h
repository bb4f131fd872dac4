#pragma once
// Sits on the networked player template and makes each copy behave as the
// owner's (controls, camera, ray) or as a remote puppet that follows the
// owner's stream.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/vitals/IPlayerRespawner.h"

namespace Engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Emberwild {

class CCDrivenController;
class FootstepPlayer;
class PlayerDeathHandler;
class PlayerWeapon;
class MouseLook;
class PlayerEventHandler;
class PlayerVitals;
class RaycastManager;
class RoomGameController;

class PlayerManager : public Engine::Component, public INetworkInstantiated, public IPlayerRespawner {
public:
    Engine::Ref<CCDrivenController> characterController;
    Engine::Ref<Engine::Transform> worldCameraRoot;
    Engine::Ref<MouseLook> mouseLook;
    Engine::Ref<Engine::GameObject> characterModel;
    Engine::Ref<PlayerEventHandler> playerEventHandler;
    Engine::Ref<RaycastManager> raycastManager;
    Engine::Ref<PlayerVitals> playerVitals;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Ref<PlayerDeathHandler> playerDeathHandler;
    Engine::Ref<FootstepPlayer> footsteps; // the owner's copy only
    Engine::Ref<PlayerWeapon> weaponManager;
    // Objects only the owner's copy uses (the look root with its cameras,
    // input); inactive in the template.
    std::vector<Engine::Ref<Engine::GameObject>> ownerOnly;
    Engine::Ref<RoomGameController> m_GameController;
    float lookAngle = 0.0f;
    float lookAngleSmooth = 0.0f;

    // Every player character in the room, kept on the master only.
    static inline std::vector<Engine::Ref<PlayerManager>> allPlayers;
    static void CleanupNulls();

    bool IsMine() const;
    void Respawn();
    void RespawnPlayer() override { Respawn(); }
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
    void RemoveFromAll();
};

} // namespace Emberwild
