/*
 * Gives a socket its trigger sphere and decides which pieces fit there. A piece fits when its
 * space is still free and an offset entry names it; GetPieceOffsetByName then supplies the pose
 * from the first such entry.
 */
#include "game/building/Socket.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/building/BuildingLayers.h"
#include "game/building/BuildingPiece.h"

namespace Emberwild::Building {

namespace {

void IsolateSocketLayer() {
    // Covers all 32 layers, the socket layer included, so sockets collide with nothing. Repeating
    // it for each socket changes nothing.
    for (int layer = 0; layer < 32; ++layer) Engine::Physics::IgnoreLayerCollision(kSocketLayer, layer);
}

} // namespace

void Socket::Awake() {
    IsolateSocketLayer();
    gameObject().SetLayer(kSocketLayer);
    Engine::SphereCollider* sphere = gameObject().AddComponent<Engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(m_Radius);
    m_Piece = GetComponentInParent<BuildingPiece>(true);
}

bool Socket::SupportsPiece(const BuildingPiece& piece) const {
    const bool occupied =
        std::find(m_OccupiedSpaces.begin(), m_OccupiedSpaces.end(), piece.NeededSpace()) != m_OccupiedSpaces.end();
    if (occupied) return false;
    return std::any_of(m_PieceOffsets.begin(), m_PieceOffsets.end(), [&](const PieceOffset& entry) {
        // Compared by name because a preview is a separate object from its template but keeps the
        // same name.
        return entry.m_Piece && entry.m_Piece->Name() == piece.Name();
    });
}

bool Socket::GetPieceOffsetByName(const std::string& name, PieceOffset& offset) const {
    for (const PieceOffset& entry : m_PieceOffsets) {
        if (entry.m_Piece && entry.m_Piece->Name() == name) {
            offset = entry;
            return true;
        }
    }
    // The default position offset is (1, 1, 1), not zero, so callers must check the result before
    // using it.
    offset = PieceOffset{};
    return false;
}

} // namespace Emberwild::Building
