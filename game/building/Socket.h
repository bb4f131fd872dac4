#pragma once
// A point on a placed piece where other pieces snap. It lists, by piece
// name, where each accepted piece goes. A trigger sphere marks it; the snap
// search reaches sockets through the piece's own colliders, not this sphere.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/building/BuildingSpace.h"
#include "game/building/PieceOffset.h"

namespace Emberwild::Building {

class BuildingPiece;

class Socket : public Engine::Component {
public:
    std::vector<PieceOffset> m_PieceOffsets;
    float m_Radius = 1.0f;
    std::vector<BuildingSpace> m_OccupiedSpaces; // the placement flow adds nothing here

    const std::vector<PieceOffset>& PieceOffsets() const { return m_PieceOffsets; }
    float Radius() const { return m_Radius; }
    BuildingPiece* Piece() const { return m_Piece.Get(); }
    const std::vector<BuildingSpace>& OccupiedSpaces() const { return m_OccupiedSpaces; }

    // Some entry names the piece (ordinal comparison) and its space is free here.
    bool SupportsPiece(const BuildingPiece& piece) const;
    // The first entry naming `name`; false with a default offset when none does.
    bool GetPieceOffsetByName(const std::string& name, PieceOffset& offset) const;

protected:
    void Awake() override;

private:
    Engine::Ref<BuildingPiece> m_Piece;
};

} // namespace Emberwild::Building
