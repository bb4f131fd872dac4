/*
 * Poses and colours the preview of the piece the player is about to build. Initialize has to come
 * first, since it supplies the player's transform and the pulse, and SpawnPreview then makes the
 * copy that the rest works on. LookForSnaps chooses the pose by trying a socket, then the surface
 * under the view centre, then a free spot ahead. ManagePreview judges the pose it finds, so it
 * belongs after LookForSnaps. The two share the preview references and m_HasSocket, which placing
 * reads and resets as well.
 */
#include "game/building/BuildingHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "game/building/BuildingPiece.h"
#include "game/building/PreviewCopy.h"
#include "game/building/Socket.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild::Building {
namespace {

// A new preview waits here until LookForSnaps gives it a first pose.
constexpr Vector3 kPreviewParking{10000.0f, 10000.0f, 10000.0f};

bool IsTerrain(const Collider* c) { return dynamic_cast<const TerrainCollider*>(c) != nullptr; }

// Angle in degrees between the ray and the line from its origin to the point. The clamp matters
// because rounding can push the cosine just past 1, where acos gives NaN. A point on the origin
// itself counts as dead centre.
float AngleTo(const Ray& ray, Vector3 point) {
    const Vector3 to = point - ray.origin;
    const float lengths = ray.direction.Magnitude() * to.Magnitude();
    if (lengths < 1e-15f) return 0.0f;
    const float cosine = std::clamp(Vector3::Dot(ray.direction, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29577951308232f;
}

} // namespace

void BuildingHelpers::Initialize(Transform& player) {
    m_Transform = &player;
    // The pulse copies the colour and the bounds here, so later changes to m_PulseMin or
    // m_PulseMax have no effect until Initialize runs again.
    m_Pulse.emplace(m_PreviewColor, m_PulseMin, m_PulseMax);
}

// Pieces never move, so nothing on their layer needs contacts with the rest of
// it; without this every socket's sphere would report overlapping its
// neighbours' boxes at every physics step.
namespace {

std::vector<BuildingHelpers*>& Live() {
    static std::vector<BuildingHelpers*> live; // the engine's one main thread
    return live;
}

} // namespace

// Helpers of several worlds can be registered at once, so the world is compared as well as the
// active state.
BuildingHelpers* BuildingHelpers::Current() {
    for (BuildingHelpers* h : Live())
        if (&h->gameObject().world() == World::Current() && h->gameObject().activeInHierarchy()) return h;
    return nullptr;
}

void BuildingHelpers::Awake() {
    // Paired with the erase in OnDestroy, which keeps the list from holding a pointer to a
    // destroyed helper.
    Live().push_back(this);
    Physics::IgnoreLayerCollision(kBuildingLayer, kBuildingLayer);
}

void BuildingHelpers::Start() { BindSceneView(); }

bool BuildingHelpers::BindSceneView() {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client || !client->InRoom()) return false;
    Net::NetworkView* view = client->View(kSceneViewId);
    if (!view) {
        view = client->AddSceneView(kSceneViewId);
        // Remembers that this object made the view, so OnDestroy removes only a view it added and
        // leaves one that already existed.
        m_ViewAdded = view != nullptr;
    }
    if (!view) return false;
    // The handler can stay registered in the client independently of this object, so it holds a
    // Ref and tests it before each call.
    Ref<BuildingHelpers> self = this;
    view->RegisterRpc("PlacePieceRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (self) self->PlacePieceRPC(args, info);
    });
    return true;
}

void BuildingHelpers::OnDestroy() {
    std::erase(Live(), this);
    ClearPreview();
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return;
    if (Net::NetworkView* view = client->View(kSceneViewId)) view->UnregisterRpc("PlacePieceRPC");
    if (m_ViewAdded) client->RemoveSceneView(kSceneViewId);
}

// Master and clients must name a piece alike, so both build the path here: a template object named
// Wall gives Placement/Wall.
std::string BuildingHelpers::PathOf(const BuildingPiece& templatePiece) {
    return "Placement/" + templatePiece.gameObject().name();
}

// Clears the old preview first, so there is at most one. The template is kept beside the copy
// because its name, rotation axis and local rotation are still needed for posing and placing.
void BuildingHelpers::SpawnPreview(const BuildingPiece& templatePiece) {
    ClearPreview();
    GameObject* preview = MakePreviewCopy(templatePiece);
    preview->transform().SetPosition(kPreviewParking);
    m_CurrentPreview = preview;
    m_CurrentPreviewPiece = preview->GetComponent<BuildingPiece>();
    m_CurrentPreviewPiece->SetState(PieceState::Preview);
    m_CurrentTemplate = const_cast<BuildingPiece*>(&templatePiece);
}

void BuildingHelpers::ClearPreview() {
    if (m_CurrentPreview) Object::Destroy(m_CurrentPreview.Get());
    // Dropped at once, so PreviewExists is false from here on whatever the moment of the actual
    // destruction.
    m_CurrentPreview = nullptr;
    m_CurrentPreviewPiece = nullptr;
}

// The world camera is the main camera; asking for it by that name would scan
// every object of the scene twice a frame.
Ray BuildingHelpers::ViewRay() const {
    Camera* camera = GameController::WorldCamera ? GameController::WorldCamera->GetComponent<Camera>() : nullptr;
    if (!camera) camera = Camera::main();
    if (camera) return camera->ViewportPointToRay({0.5f, 0.5f});
    if (m_Transform) return {m_Transform->position(), m_Transform->forward()};
    return {};
}

void BuildingHelpers::LookForSnaps() {
    if (!PreviewExists() || !m_Transform) return;
    const PlayerEventHandler* player = GameController::LocalPlayer.Get();
    // A hidden preview is still posed below, so it is in the right place when it is shown again.
    m_CurrentPreview->SetActive(player && player->CanShowObjectPreview.Get());
    const std::vector<Collider*> found =
        Physics::OverlapSphere(m_Transform->position(), static_cast<float>(m_BuildRange), m_BuildingPieceMask,
                               QueryTriggerInteraction::Ignore);
    if (!found.empty()) {
        HandleSnapPreview(found);
    } else if (!RaycastAndPlace()) {
        HandleFreePreview();
    }
}

void BuildingHelpers::HandleSnapPreview(const std::vector<Collider*>& colliders) {
    const Ray ray = ViewRay();
    const Vector3 player = m_Transform->position();
    const float range = static_cast<float>(m_BuildRange);
    Socket* best = nullptr;
    // Starting at the limit means a socket 35 degrees or more off the centre can't win. Of two
    // sockets at 12 and 20 degrees the first is taken, and on a tie the one found earlier stays.
    float bestAngle = kMaxSnapAngle;
    for (Collider* collider : colliders) {
        const BuildingPiece* piece = collider->gameObject().GetComponent<BuildingPiece>();
        if (!piece) continue;
        for (const Ref<Socket>& socket : piece->Sockets()) {
            if (!socket || !socket->gameObject().activeInHierarchy()) continue;
            if (!socket->SupportsPiece(*m_CurrentPreviewPiece)) continue;
            const Vector3 at = socket->transform().position();
            // The overlap search accepts a piece as soon as a collider touches the sphere, so its
            // sockets can still lie out of range.
            if (Vector3::Distance(at, player) >= range) continue;
            const float angle = AngleTo(ray, at);
            if (angle < bestAngle) {
                bestAngle = angle;
                best = socket.Get();
            }
        }
    }
    PieceOffset offset;
    // A socket can win on angle and still have no offset under the template's name; the preview is
    // then posed as if no socket had been found.
    if (best && m_CurrentTemplate && best->GetPieceOffsetByName(m_CurrentTemplate->Name(), offset)) {
        Transform& socketTransform = best->transform();
        // The offset is given in the socket's own space, so it turns with the socket: its position
        // through TransformVector, its rotation by multiplying on the right.
        m_CurrentPreview->transform().SetPositionAndRotation(
            socketTransform.position() + socketTransform.TransformVector(offset.PositionOffset()),
            socketTransform.rotation() * offset.RotationOffset());
        m_LastValidSocket = best;
        m_HasSocket = true;
        return;
    }
    if (!RaycastAndPlace()) HandleFreePreview();
}

// Combines the player's facing, the template's own rotation and the chosen turn, in that order, so
// the turn is about the piece's own axis. An axis of (0, 1, 0) with an offset of 90 gives Euler(0,
// 90, 0).
Quaternion BuildingHelpers::FreeRotation() const {
    const Quaternion local =
        m_CurrentTemplate ? m_CurrentTemplate->transform().localRotation() : Quaternion::Identity();
    const Vector3 axis = m_CurrentTemplate ? m_CurrentTemplate->RotationAxis() : Vector3::Up();
    return m_Transform->rotation() * local * Quaternion::Euler(axis * m_RotationOffset);
}

// Leaves the preview untouched and returns false when nothing is hit within build range, so the
// caller can fall back to the free pose.
bool BuildingHelpers::RaycastAndPlace() {
    const Ray ray = ViewRay();
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, static_cast<float>(m_BuildRange), m_FreePlacementMask,
                          QueryTriggerInteraction::Ignore))
        return false;
    m_CurrentPreview->transform().SetPositionAndRotation(hit.point, FreeRotation());
    return true;
}

void BuildingHelpers::HandleFreePreview() {
    const float lift = m_CurrentPreviewPiece->OutOfGroundHeight();
    const Transform* base = m_Transform.Get();
    // A piece that may leave the ground follows the camera, so looking up or down moves it; others
    // follow the player's transform.
    if (lift > 0.0f && GameController::WorldCamera) base = &GameController::WorldCamera->transform();
    const Vector3 candidate = base->position() + base->forward() * static_cast<float>(m_BuildRange);
    float height = candidate.y;
    if (lift <= 0.0f) {
        RaycastHit hit;
        // Probes from 0.25 above the preview's present position to 0.75 below it. Without a hit
        // the candidate's height stands.
        const Vector3 from = m_CurrentPreview->transform().position() + Vector3{0.0f, 0.25f, 0.0f};
        if (Physics::Raycast(from, Vector3::Down(), hit, 1.0f, m_FreePlacementMask, QueryTriggerInteraction::Ignore))
            height = hit.point.y;
    } else {
        const float feet = m_Transform->position().y;
        const float lower = m_CurrentPreviewPiece->AllowUnderTerrainMovement() ? feet - lift : 0.0f;
        // With feet at 10 and a lift of 2 the height stays within 8 to 12, or 0 to 12 when the
        // piece may not go under the terrain. The upper limit is applied last, so it wins if the
        // two cross.
        height = std::min(std::max(height, lower), feet + lift);
    }
    m_CurrentPreview->transform().SetPositionAndRotation({candidate.x, height, candidate.z}, FreeRotation());
    m_LastValidSocket = nullptr;
    m_HasSocket = false;
}

void BuildingHelpers::ManagePreview() {
    if (!PreviewExists()) return;
    // Sets red, green and blue, while the pulse sets only alpha, so both must run before the
    // colour is written to the materials.
    ManageCollision();
    if (m_UsePulseEffect) ApplyPulse();
    for (const Ref<MeshRenderer>& renderer : m_CurrentPreviewPiece->Renderers()) {
        if (!renderer) continue;
        // Writing to shared materials is harmless to other pieces because SetState gave this
        // preview its own copy. Slots are null when the piece has no preview material.
        for (const MaterialPtr& material : renderer->sharedMaterials)
            if (material) material->color = m_PreviewColor;
    }
}

void BuildingHelpers::ManageCollision() {
    BuildingPiece& piece = *m_CurrentPreviewPiece;
    bool allowed = !piece.IsBlockedByTerrain();
    if (allowed) {
        const WorldBox box = piece.Bounds();
        for (const Collider* c : Physics::OverlapBox(box.center, box.halfExtents, piece.transform().rotation(),
                                                     m_FreePlacementMask, QueryTriggerInteraction::Ignore)) {
            // Terrain is left to IsBlockedByTerrain, since a piece resting on the ground would
            // otherwise nearly always overlap it.
            if (piece.HasCollider(c) || IsTerrain(c)) continue;
            allowed = false;
            break;
        }
    }
    if (!m_HasSocket && piece.RequiresSockets()) allowed = false;
    m_PlacementAllowed = allowed;
    m_PreviewColor.r = allowed ? 0.0f : 1.0f;
    m_PreviewColor.g = allowed ? 1.0f : 0.0f;
    m_PreviewColor.b = 0.0f;
}

void BuildingHelpers::ApplyPulse() {
    if (!m_Pulse) return;
    if (m_PulseWhenSnapped || !m_HasSocket) {
        // Called every frame on purpose: it does nothing while a half pulse runs and begins the
        // opposite one after the last has ended. It also ensures that UpdatePulse never returns
        // its idle 0 here.
        m_Pulse->StartPulse(m_PulseEffectDuration);
        m_PreviewColor.a = m_Pulse->UpdatePulse();
    } else {
        m_PreviewColor.a = 1.0f;
    }
}

// Compares squared distances to avoid roots, and the direction needn't be of unit length. From the
// origin along (0, 0, 2) to a socket at (1, 0, 3), along is 6, closest is 36 / 4 = 9 and the rest
// is 10 - 9 = 1, so a radius of 1 or more is hit. Sockets behind the origin are rejected first, as
// squaring would lose the sign.
bool BuildingHelpers::IntersectsSocket(const Ray& ray, const Socket& socket) {
    const Vector3 to = socket.transform().position() - ray.origin;
    const float along = Vector3::Dot(to, ray.direction);
    if (along < 0.0f) return false;
    const float lengthSq = ray.direction.SqrMagnitude();
    const float closest = lengthSq > 0.0f ? along * along / lengthSq : 0.0f;
    return to.SqrMagnitude() - closest <= socket.Radius() * socket.Radius();
}

} // namespace Emberwild::Building
