#pragma once
// Small builders the building templates share: the template root of a piece
// with its components, its blocking boxes and its sockets.
#include <string>
#include <vector>

#include "base/math/Vector3.h"
#include "game/building/BuildingPiece.h"

namespace Emberwild {
class ItemDatabase;
}

namespace Emberwild::Content {

struct SocketOffset {
    std::string piece; // a registered piece's name
    Engine::Vector3 position;
    Engine::Vector3 euler;
};

// A template root on the building layer carrying the piece, its health and
// its room side; costs from the recipe of the item of the same name.
Building::BuildingPiece* MakePieceTemplate(const std::string& name, Building::BuildingSpace space,
                                           const ItemDatabase& database);
// A blocking box on the piece's root (what the snap search and overlaps meet).
void AddBlock(Building::BuildingPiece& piece, Engine::Vector3 center, Engine::Vector3 size);
// A socket child at `position`, turned by `yaw` degrees; offsets name pieces
// registered by now.
void AddSocket(Building::BuildingPiece& piece, Engine::Vector3 position, float yaw,
               const std::vector<SocketOffset>& offsets);
// The registered template piece of that name, or null.
Building::BuildingPiece* FindPieceTemplate(const std::string& name);

} // namespace Emberwild::Content
