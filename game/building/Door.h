#pragma once
// An openable piece: interacting turns its model between the closed and the
// open angle, for everyone in the room. The collider is off while it turns.
// A client that receives the door late asks the owner for its state.
#include "base/math/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/SoundPlayer.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/world/InteractableObject.h"
#include "net/client/RpcInfo.h"

namespace Engine {
class Collider;
class Transform;
} // namespace Engine

namespace Emberwild::Building {

class Door : public InteractableObject {
public:
    Engine::Ref<Engine::Transform> m_Model;
    Engine::Ref<Engine::Collider> m_Collider;
    Engine::Vector3 m_ClosedRotation{0.0f, 0.0f, 0.0f}; // local Euler degrees
    Engine::Vector3 m_OpenRotation{0.0f, 90.0f, 0.0f};
    float m_AnimationSpeed = 1.0f;        // share of the remaining turn per second; 0 or less snaps
    float m_InteractionThreeshold = 1.0f; // seconds between uses
    SoundPlayer m_DoorOpen;
    SoundPlayer m_DoorClose;

    bool Open() const { return m_Open; }

    // Toggles here and tells the others, who end in the same state.
    void OnInteract(PlayerEventHandler& player) override;
    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;
    std::string InteractionPrompt() const override { return m_Open ? "Close the door" : "Open the door"; }
    bool HidesCrosshair() const override { return true; }

    void AskStateRPC(const Net::RpcInfo& info);
    void InteractRPC(const Net::Values& args, const Net::RpcInfo& info);

protected:
    void Awake() override;

private:
    void Toggle();
    Engine::Routine Move(bool open);
    NetworkObject* Identity() const { return GetComponentInParent<NetworkObject>(true); }

    bool m_Open = false;
    float m_NextTimeCanInteract = 0.0f;
    Engine::RoutineHandle m_Movement;
};

} // namespace Emberwild::Building
