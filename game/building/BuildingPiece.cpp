/*
 * Gathers the renderers, colliders and sockets of one building piece and switches them between
 * preview and normal use. Initialize collects the parts and remembers their materials, and
 * SetState relies on those lists to swap materials and turn colliders and sockets on or off. The
 * box queries turn the piece's local boxes into world space for the placement checks.
 */
#include "game/building/BuildingPiece.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/building/Socket.h"

using namespace Engine;

namespace Emberwild::Building {
namespace {

template <class T> bool Listed(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Get() == item; });
}

} // namespace

void BuildingPiece::Awake() {
    // SetState may have initialized the piece already. A second run would then record the preview
    // material as the initial one.
    if (!m_Initialized) Initialize();
}

void BuildingPiece::Initialize() {
    if (!m_MainMesh) m_MainMesh = GetComponentInChildren<MeshFilter>(true);
    // The lists are emptied before filling, so a repeated call rebuilds them instead of doubling
    // the entries.
    m_Renderers.clear();
    m_InitialMaterials.clear();
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true)) {
        if (Listed(m_IgnoredRenderers, renderer)) continue;
        m_Renderers.emplace_back(renderer);
        m_InitialMaterials.emplace_back(renderer, renderer->sharedMaterials);
    }
    m_Colliders.clear();
    for (Collider* collider : GetComponentsInChildren<Collider>(true))
        if (!Listed(m_IgnoredColliders, collider)) m_Colliders.emplace_back(collider);
    // Visits each pair once: three colliders give 0-1, 0-2 and 1-2. Parts of one piece may overlap
    // without producing contacts.
    for (std::size_t i = 0; i < m_Colliders.size(); ++i)
        for (std::size_t j = i + 1; j < m_Colliders.size(); ++j)
            Physics::IgnoreCollision(m_Colliders[i].Get(), m_Colliders[j].Get());
    m_Sockets.clear();
    for (Socket* socket : GetComponentsInChildren<Socket>(true)) m_Sockets.emplace_back(socket);
    m_Initialized = true;
}

Vector3 BuildingPiece::ToWorld(const PieceBox& box) const {
    return transform().position() + transform().TransformVector(box.center);
}

// Only the centre is transformed. The half extents stay in the piece's own axes, so a caller must
// pass the piece's rotation to the overlap query along with them.
WorldBox BuildingPiece::Bounds() const { return {ToWorld(m_Bounds), m_Bounds.halfExtents}; }

void BuildingPiece::SetState(PieceState state) {
    if (!m_Initialized) Initialize();
    const bool preview = state == PieceState::Preview;
    if (preview) {
        // Its own copy, so tinting this preview never tints another.
        SetMaterials(m_PreviewMat ? std::make_shared<Material>(*m_PreviewMat) : nullptr);
    } else {
        SetMaterials(m_InitialMaterials);
    }
    for (const Ref<Collider>& collider : m_Colliders) {
        if (!collider) {
            if (preview) Log::Error("A collider was found null in the collider list!");
            continue;
        }
        collider->SetEnabled(!preview);
    }
    // The snap search skips inactive sockets, so a preview never offers its own.
    for (const Ref<Socket>& socket : m_Sockets)
        if (socket) socket->gameObject().SetActive(!preview);
    m_State = state;
}

// Fills the existing slots and keeps their number, so the saved materials still fit when they are
// put back.
void BuildingPiece::SetMaterials(const MaterialPtr& material) {
    for (const Ref<MeshRenderer>& renderer : m_Renderers)
        if (renderer) std::fill(renderer->sharedMaterials.begin(), renderer->sharedMaterials.end(), material);
}

void BuildingPiece::SetMaterials(const MaterialSet& materials) {
    for (const auto& [renderer, set] : materials) {
        if (!renderer) continue;
        // Stops at the shorter list: with three slots and two saved materials the third slot is
        // left as it is.
        for (std::size_t i = 0; i < renderer->sharedMaterials.size() && i < set.size(); ++i)
            renderer->sharedMaterials[i] = set[i];
    }
}

// Colliders on the ignored list were never collected, so they count as foreign here.
bool BuildingPiece::HasCollider(const Collider* collider) const { return Listed(m_Colliders, collider); }

// With m_EnableTP off, terrain never blocks the piece. Otherwise the box is tested on all layers
// and the hits are told apart by type, so it doesn't matter which layer the terrain is on.
bool BuildingPiece::IsBlockedByTerrain() const {
    if (!m_EnableTP) return false;
    const std::vector<Collider*> found =
        Physics::OverlapBox(ToWorld(m_TPBox), m_TPBox.halfExtents, transform().rotation(), Physics::AllLayers,
                            QueryTriggerInteraction::Ignore);
    return std::any_of(found.begin(), found.end(),
                       [](const Collider* c) { return dynamic_cast<const TerrainCollider*>(c) != nullptr; });
}

} // namespace Emberwild::Building
