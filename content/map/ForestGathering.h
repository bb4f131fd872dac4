#pragma once
// What the forest gives: the templates of items lying on the ground
// ("Pickups/<world object>" for every droppable item), of gatherable trees
// and of the remains trees and rocks leave ("Objects/..."); the tree and rock
// managers of the map; sticks, stones and berries in the clearings.
#include <memory>

namespace Engine {
class Terrain;
}

namespace Emberwild {
class ItemDatabase;
}

namespace Emberwild::Content {

// Once per process; a second call changes nothing.
void RegisterGatheringTemplates(const ItemDatabase& database);
// Replaces the painted trees by gatherable ones.
void BuildTreeManager(Engine::Terrain& terrain);
void BuildRocksManager();
// The master puts the clearings' loose items into the room once it is in one.
void BuildClearingPickups();

} // namespace Emberwild::Content
