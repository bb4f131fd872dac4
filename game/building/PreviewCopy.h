#pragma once
// The preview of a piece is a local copy of its template that only looks
// like it: the same objects, meshes and materials and its BuildingPiece, and
// nothing else. A full copy would run the template's station, lamp or bag
// parts (registering a bag, lighting a lamp) for a piece nobody placed.
namespace Engine {
class GameObject;
}

namespace Emberwild::Building {

class BuildingPiece;

// A new active object tree; its BuildingPiece keeps the template's settings
// with the ignored renderers pointing at the copies.
Engine::GameObject* MakePreviewCopy(const BuildingPiece& templatePiece);

} // namespace Emberwild::Building
