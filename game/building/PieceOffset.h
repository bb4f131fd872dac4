#pragma once
// Where one accepted piece goes at a socket: an offset in the socket's frame
// and a rotation relative to the socket's.
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/core/Ref.h"

namespace Emberwild::Building {

class BuildingPiece;

class PieceOffset {
public:
    Engine::Ref<BuildingPiece> m_Piece;                 // a piece template, never a placed piece
    Engine::Vector3 m_PositionOffset{1.0f, 1.0f, 1.0f}; // socket-local, scaled by the socket's transform
    Engine::Vector3 m_RotationOffset{0.0f, 0.0f, 0.0f}; // Euler degrees, relative to the socket

    BuildingPiece* Piece() const { return m_Piece.Get(); }
    Engine::Vector3 PositionOffset() const { return m_PositionOffset; }
    Engine::Vector3 RotationOffsetEuler() const { return m_RotationOffset; }
    Engine::Quaternion RotationOffset() const { return Engine::Quaternion::Euler(m_RotationOffset); }
    PieceOffset GetMemberwiseClone() const { return *this; }
};

} // namespace Emberwild::Building
