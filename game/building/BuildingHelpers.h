#pragma once
// The preview and the network placement of pieces for the local player: each
// frame the preview snaps to the best socket in reach, rests on what the
// view hits or stands free in front; it is green when it may be placed and
// red when not. Placing goes through the room's master, which instantiates
// the piece for everyone. Sits on the map's "Building" object, whose scene
// view carries "PlacePieceRPC", so the world can be placed before a
// character exists.
#include <optional>
#include <string>

#include "base/math/Color.h"
#include "base/math/Quaternion.h"
#include "base/math/Ray.h"
#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/building/AlphaPulse.h"
#include "game/building/BuildingLayers.h"
#include "game/building/BuildingPiece.h"
#include "game/building/Socket.h"
#include "game/building/PlacementRequests.h"
#include "net/client/RpcInfo.h"

namespace Engine {
class Collider;
class GameObject;
class Transform;
} // namespace Engine

namespace Emberwild::Building {

class BuildingHelpers : public Engine::Component {
public:
    static constexpr Net::ViewId kSceneViewId = 2;
    static constexpr float kMaxSnapAngle = 35.0f; // degrees off the view centre

    int m_BuildingPieceMask = kBuildingMask;
    int m_FreePlacementMask = Engine::Physics::DefaultRaycastLayers;
    int m_BuildRange = 6; // units
    bool m_UsePulseEffect = true;
    bool m_PulseWhenSnapped = true;
    float m_PulseEffectDuration = 2.0f; // seconds of one half pulse
    float m_PulseMin = 0.4f;
    float m_PulseMax = 0.9f;
    Engine::Ref<Engine::Transform> buildingsParent;
    PlacementRequests m_Requests;

    BuildingPiece* CurrentPreviewPiece() const { return m_CurrentPreviewPiece.Get(); }
    BuildingPiece* CurrentTemplate() const { return m_CurrentTemplate.Get(); }
    Socket* LastValidSocket() const { return m_LastValidSocket.Get(); }
    bool HasSocket() const { return m_HasSocket; }
    void SetHasSocket(bool snapped) { m_HasSocket = snapped; }
    bool PlacementAllowed() const { return m_PlacementAllowed; }
    Engine::Color PreviewColor() const { return m_PreviewColor; }
    void SetPreviewColor(Engine::Color color) { m_PreviewColor = color; }
    float RotationOffset() const { return m_RotationOffset; }
    void SetRotationOffset(float degrees) { m_RotationOffset = degrees; }
    Engine::GameObject* Preview() const { return m_CurrentPreview.Get(); }

    void Initialize(Engine::Transform& player);
    void SpawnPreview(const BuildingPiece& templatePiece);
    void ClearPreview();
    bool PreviewExists() const { return static_cast<bool>(m_CurrentPreview); }
    void LookForSnaps();
    void ManagePreview();

    // Places the preview's piece: the master instantiates it, another client
    // asks the master. Unconfirmed: nothing is retried.
    void PlacePiece();
    // The world save's form: a saved piece at a saved pose. A null owner id is
    // the local player's. Null when the piece could not be instantiated.
    BuildingPiece* PlacePiece(const BuildingPiece& templatePiece, Engine::Vector3 position, Engine::Quaternion rotation,
                              std::optional<std::string> ownerID);
    // The master's handler of a client's request; refusals are logged.
    void PlacePieceRPC(const Net::Values& args, const Net::RpcInfo& info);
    // What this client would be refused for sending its preview now, or empty.
    // The master places its own pieces without asking.
    std::optional<std::string> RequestRefusal();

    // The helpers on an active object of the current world, or null. Every
    // placed piece asks, and loading a big base places thousands: a look
    // through the whole scene each time made loading quadratic.
    static BuildingHelpers* Current();
    static bool IntersectsSocket(const Engine::Ray& ray, const Socket& socket);
    static std::string PathOf(const BuildingPiece& templatePiece);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleSnapPreview(const std::vector<Engine::Collider*>& colliders);
    bool RaycastAndPlace();
    void HandleFreePreview();
    void ManageCollision();
    void ApplyPulse();
    Engine::Quaternion FreeRotation() const;
    Engine::Ray ViewRay() const;
    BuildingPiece* Instantiate(const std::string& path, Engine::Vector3 position, Engine::Quaternion rotation,
                               const std::string& ownerID);
    void AfterMasterPlacement(const BuildingPiece& piece);
    std::optional<Engine::Vector3> CharacterOf(Net::ActorNumber actor) const;
    bool BindSceneView();

    Engine::Ref<BuildingPiece> m_CurrentPreviewPiece;
    Engine::Ref<Engine::GameObject> m_CurrentPreview;
    Engine::Ref<BuildingPiece> m_CurrentTemplate;
    Engine::Ref<Socket> m_LastValidSocket;
    bool m_HasSocket = false;
    bool m_PlacementAllowed = true;
    Engine::Color m_PreviewColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_RotationOffset = 0.0f;
    Engine::Ref<Engine::Transform> m_Transform;
    std::optional<AlphaPulse> m_Pulse;
    bool m_ViewAdded = false;
};

} // namespace Emberwild::Building
