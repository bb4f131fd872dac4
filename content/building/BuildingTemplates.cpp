/*
 * Builds the house pieces out of boxes as registered templates, then links them with sockets. Each
 * builder takes a root from MakePieceTemplate and adds visible boxes, blocking boxes and bounds in
 * the piece's own space. Sockets come last, because they find the pieces they accept by name in
 * the registry and a name not yet registered is dropped. The same name strings appear in the
 * builders, the socket tables and the categories, so a rename has to reach all of them.
 */
#include "content/building/BuildingTemplates.h"

#include <cmath>

#include "content/building/PieceTemplate.h"
#include "content/models/PieceModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/building/BuildingLayers.h"
#include "game/building/Door.h"

using namespace Engine;
using Emberwild::Building::BuildingPiece;
using Emberwild::Building::BuildingSpace;
using Emberwild::Models::Finish;

namespace Emberwild::Content {
namespace {

// Every piece is 4 units on a side; walls 3 high. Origins sit at the bottom
// centre. Blocking boxes stop short of the piece's edges and its bounds sit
// inside the boxes, so neighbours touch without blocking each other while a
// second piece in the same place overlaps the first.
constexpr float kSide = 4.0f;
// Distance from a piece's origin to its edge, where the edge and corner sockets sit.
constexpr float kHalf = kSide / 2.0f;
constexpr float kWallHeight = 3.0f;
constexpr float kFoundationHeight = 0.5f;
constexpr float kFloorHeight = 0.2f;

// The pieces that fit an edge socket and carry a socket on top themselves. AddSockets dereferences
// the lookup of each name, so a name listed here needs a builder that has already run.
const char* const kWalls[] = {"Wooden Wall", "Stone Wall", "Wooden Doorway", "Wooden Window"};

BuildingPiece* Foundation(const std::string& name, Finish finish, const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate(name, BuildingSpace::Foundation, db);
    Models::BoxPart(p->transform(), "Slab", {0, kFoundationHeight / 2, 0}, {kSide, kFoundationHeight, kSide}, finish);
    AddBlock(*p, {0, kFoundationHeight / 2, 0}, {kSide, kFoundationHeight, kSide});
    // As half sizes, 1.95 ends 0.05 inside the slab's edge at 2, so a foundation one side away is
    // not touched while one in the same place is.
    p->m_Bounds = {{0, kFoundationHeight / 2, 0}, {1.95f, 0.2f, 1.95f}};
    // MakePieceTemplate turns this on; a foundation has to be able to start a building where no
    // socket exists yet.
    p->m_RequiresSockets = false;
    p->m_EnableTP = true;
    // As half sizes this spans y 0.40 to 0.48, just under the top face at 0.5.
    p->m_TPBox = {{0, kFoundationHeight - 0.06f, 0}, {1.9f, 0.04f, 1.9f}};
    return p;
}

// Walls, doorways and windows share these bounds, openings included, so each claims the whole wall
// place. As half sizes they span x -1.8 to 1.8 and y 0.1 to 2.9, clear of the floor below and of
// whatever rests on top.
void WallBounds(BuildingPiece& p) { p.m_Bounds = {{0, kWallHeight / 2, 0}, {1.8f, 1.4f, 0.05f}}; }

BuildingPiece* Wall(const std::string& name, Finish finish, const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate(name, BuildingSpace::Wall, db);
    Models::BoxPart(p->transform(), "Panel", {0, kWallHeight / 2, 0}, {kSide, kWallHeight, 0.2f}, finish);
    // The box is 0.2 narrower than the panel and ends at x = 1.9. A wall on the adjacent edge is
    // centred on x = 2 and 0.2 thick, so its box starts at 1.9 and the two meet at the corner
    // without overlapping.
    AddBlock(*p, {0, kWallHeight / 2, 0}, {kSide - 0.2f, kWallHeight, 0.2f});
    WallBounds(*p);
    return p;
}

BuildingPiece* Doorway(const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate("Wooden Doorway", BuildingSpace::Wall, db);
    for (float side : {-1.0f, 1.0f}) {
        // The visible jamb spans 0.5 to 2.0 from the centre and its blocking box 0.5 to 1.9. Both
        // centre and width differ between the two so that the inner edge stays at 0.5 and the
        // opening 1 unit wide.
        Models::BoxPart(p->transform(), "Jamb", {side * 1.25f, kWallHeight / 2, 0}, {1.5f, kWallHeight, 0.2f},
                        Finish::Wood);
        AddBlock(*p, {side * 1.2f, kWallHeight / 2, 0}, {1.4f, kWallHeight, 0.2f});
    }
    // Spans y 2.2 to 3.0 and fills just the gap between the jambs; the door leaf has to stay below
    // 2.2.
    Models::BoxPart(p->transform(), "Lintel", {0, 2.6f, 0}, {1.0f, 0.8f, 0.2f}, Finish::Wood);
    AddBlock(*p, {0, 2.6f, 0}, {1.0f, 0.8f, 0.2f});
    WallBounds(*p);
    return p;
}

BuildingPiece* Window(const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate("Wooden Window", BuildingSpace::Wall, db);
    Transform& t = p->transform();
    // The sill ends at y = 1.0 and the head starts at 2.2. The jambs fill the height between them,
    // which leaves an opening 1.0 wide and 1.2 high.
    Models::BoxPart(t, "Sill", {0, 0.5f, 0}, {kSide, 1.0f, 0.2f}, Finish::Wood);
    Models::BoxPart(t, "Head", {0, 2.6f, 0}, {kSide, 0.8f, 0.2f}, Finish::Wood);
    AddBlock(*p, {0, 0.5f, 0}, {kSide - 0.2f, 1.0f, 0.2f});
    AddBlock(*p, {0, 2.6f, 0}, {kSide - 0.2f, 0.8f, 0.2f});
    for (float side : {-1.0f, 1.0f}) {
        Models::BoxPart(t, "Jamb", {side * 1.25f, 1.6f, 0}, {1.5f, 1.2f, 0.2f}, Finish::Wood);
        AddBlock(*p, {side * 1.2f, 1.6f, 0}, {1.4f, 1.2f, 0.2f});
    }
    // The pane gets no AddBlock of its own, unlike the frame around it.
    Models::BoxPart(t, "Pane", {0, 1.6f, 0}, {1.0f, 1.2f, 0.04f}, Finish::Glass);
    WallBounds(*p);
    return p;
}

// The leaf turns about a hinge at the opening's left edge; it carries the door's collider and the Door.
BuildingPiece* Door(const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate("Wooden Door", BuildingSpace::Door, db);
    GameObject* hinge = GameObject::CreateTemplate("Leaf", &p->transform());
    hinge->SetLayer(Building::kBuildingLayer);
    // The hinge sits at x = -0.5 and the leaf's centre 0.5 to its right, so the closed leaf is
    // centred on the piece and spans -0.48 to 0.48 in the 1-unit opening.
    hinge->transform().SetLocalPosition({-0.5f, 0, 0});
    Models::BoxPart(hinge->transform(), "Planks", {0.5f, 1.1f, 0}, {0.96f, 2.18f, 0.08f}, Finish::DarkWood);
    // AddBlock would put the box on the root, which stays still when the leaf turns. Its centre
    // and size repeat those of the planks and must change with them.
    BoxCollider* leaf = hinge->AddComponent<BoxCollider>();
    leaf->SetCenter({0.5f, 1.1f, 0});
    leaf->SetSize({0.96f, 2.18f, 0.08f});
    Building::Door* door = hinge->AddComponent<Building::Door>();
    door->m_Model = &hinge->transform();
    door->m_Collider = leaf;
    door->m_OpenRotation = {0, -95.0f, 0};
    door->m_AnimationSpeed = 6.0f;
    door->m_DoorOpen.m_Sounds = {AudioClip::Tone("Door Open", 260.0f, 0.2f)};
    door->m_DoorClose.m_Sounds = {AudioClip::Tone("Door Close", 190.0f, 0.2f)};
    // As half sizes these reach 0.4 to each side and up to y = 2.1, inside the doorway's opening
    // of 0.5 and 2.2, so a door fits without meeting the jambs or the lintel.
    p->m_Bounds = {{0, 1.1f, 0}, {0.4f, 1.0f, 0.03f}};
    return p;
}

BuildingPiece* Floor(const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate("Wooden Floor", BuildingSpace::Floor, db);
    Models::BoxPart(p->transform(), "Boards", {0, kFloorHeight / 2, 0}, {kSide, kFloorHeight, kSide}, Finish::Wood);
    AddBlock(*p, {0, kFloorHeight / 2, 0}, {kSide, kFloorHeight, kSide});
    p->m_Bounds = {{0, kFloorHeight / 2, 0}, {1.9f, 0.05f, 1.9f}};
    return p;
}

BuildingPiece* Pillar(const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate("Wooden Pillar", BuildingSpace::Pillar, db);
    Models::BoxPart(p->transform(), "Post", {0, kWallHeight / 2, 0}, {0.3f, kWallHeight, 0.3f}, Finish::DarkWood);
    AddBlock(*p, {0, kWallHeight / 2, 0}, {0.3f, kWallHeight, 0.3f});
    // Far thinner than the post on purpose: on a corner at 2 the bounds span 1.95 to 2.05, between
    // the wall boxes that end at 1.9 and those that start at 2.1. Bounds as wide as the post would
    // meet them.
    p->m_Bounds = {{0, kWallHeight / 2, 0}, {0.05f, 1.4f, 0.05f}};
    return p;
}

// Four steps rising towards -Z, up to a foundation's top.
BuildingPiece* Stairs(const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate("Wooden Stairs", BuildingSpace::OuterStairs, db);
    for (int i = 0; i < 4; ++i) {
        // The heights are 0.125, 0.25, 0.375 and 0.5. Each step is a solid box from the ground up,
        // and the centres run from z = 0.75 to -0.75, so the flight covers z 1 to -1.
        const float h = kFoundationHeight * static_cast<float>(i + 1) / 4.0f;
        const Vector3 center{0, h / 2, 0.75f - 0.5f * static_cast<float>(i)}, size{1.5f, h, 0.5f};
        Models::BoxPart(p->transform(), "Step", center, size, Finish::Wood);
        AddBlock(*p, center, size);
    }
    p->m_Bounds = {{0, 0.25f, 0}, {0.7f, 0.2f, 0.9f}};
    return p;
}

// A shed roof: low over the wall it sits on (+Z), rising over the house.
BuildingPiece* Roof(const ItemDatabase& db) {
    BuildingPiece* p = MakePieceTemplate("Wooden Roof", BuildingSpace::Roof, db);
    const float rise = 1.2f;
    // The factor turns radians into degrees: a rise of 1.2 over 4 gives about 16.7. The slab's
    // length is the slope, about 4.18, plus 0.2 of overhang.
    const float tilt = std::atan2(rise, kSide) * 57.2957795f;
    GameObject* slab =
        Models::BoxPart(p->transform(), "Shingles", {0, rise / 2 + 0.1f, 0},
                        {kSide + 0.3f, 0.15f, std::hypot(kSide, rise) + 0.2f}, Finish::DarkWood, {tilt, 0, 0});
    // The box belongs on the tilted child, not on the level root, and the child needs the layer
    // set for itself because MakePieceTemplate sets it on the root.
    slab->SetLayer(Building::kBuildingLayer);
    slab->AddComponent<BoxCollider>(); // a unit box scaled with the slab
    p->m_Bounds = {{0, rise / 2 + 0.1f, 0}, {1.8f, 0.05f, 1.8f}};
    return p;
}

// Walls stand on the socket itself; a neighbouring slab goes half a side further out and down by
// `height`, since origins are at the bottom. For a foundation the socket at (0, 0.5, 2) plus (0,
// -0.5, 2) puts the neighbour at (0, 0, 4), one full side away. A null `otherNeighbour` adds
// nothing.
std::vector<SocketOffset> EdgeOffsets(float height, const char* neighbour, const char* otherNeighbour) {
    std::vector<SocketOffset> offsets;
    for (const char* wall : kWalls) offsets.push_back({wall, {0, 0, 0}, {0, 0, 0}});
    offsets.push_back({neighbour, {0, -height, kHalf}, {0, 0, 0}});
    if (otherNeighbour) offsets.push_back({otherNeighbour, {0, -height, kHalf}, {0, 0, 0}});
    return offsets;
}

// Edge sockets face outwards (their +Z leaves the piece); corner sockets take pillars.
void AddSlabSockets(BuildingPiece& p, float height, std::vector<SocketOffset> edge) {
    // Yaws and edges pair up by index: 0 faces +Z, 90 +X, 180 -Z and 270 -X. Offsets are given in
    // the socket's turned frame, so one list serves all four edges.
    const float yaws[4] = {0.0f, 90.0f, 180.0f, 270.0f};
    const Vector3 edges[4] = {{0, height, kHalf}, {kHalf, height, 0}, {0, height, -kHalf}, {-kHalf, height, 0}};
    for (int i = 0; i < 4; ++i) AddSocket(p, edges[i], yaws[i], edge);
    for (float x : {-kHalf, kHalf})
        for (float z : {-kHalf, kHalf}) AddSocket(p, {x, height, z}, 0.0f, {{"Wooden Pillar", {0, 0, 0}, {0, 0, 0}}});
}

// Lookups are dereferenced unchecked, so this may run only after all the builders.
void AddSockets() {
    for (const char* name : {"Wooden Foundation", "Stone Foundation"}) {
        std::vector<SocketOffset> edge = EdgeOffsets(kFoundationHeight, "Wooden Foundation", "Stone Foundation");
        // From the edge at z = 2 this puts the stairs' origin at z = 3 on the ground. They reach 1
        // unit to each side, so the highest step touches the foundation's edge.
        edge.push_back({"Wooden Stairs", {0, -kFoundationHeight, 1.0f}, {0, 0, 0}});
        AddSlabSockets(*FindPieceTemplate(name), kFoundationHeight, edge);
    }
    AddSlabSockets(*FindPieceTemplate("Wooden Floor"), kFloorHeight,
                   EdgeOffsets(kFloorHeight, "Wooden Floor", nullptr));
    // A wall's top takes a floor or a roof reaching inwards (its -Z).
    const std::vector<SocketOffset> top = {{"Wooden Floor", {0, 0, -kHalf}, {0, 0, 0}},
                                           {"Wooden Roof", {0, 0, -kHalf}, {0, 0, 0}}};
    // A wall on a slab's edge faces outwards, so half a side back along -Z is the slab's centre,
    // and the new floor or roof lands straight above it.
    for (const char* wall : kWalls) AddSocket(*FindPieceTemplate(wall), {0, kWallHeight, 0}, 0.0f, top);
    AddSocket(*FindPieceTemplate("Wooden Doorway"), {0, 0, 0}, 0.0f, {{"Wooden Door", {0, 0, 0}, {0, 0, 0}}});
}

} // namespace

// Defined in PlaceableTemplates.cpp and declared here instead of in the header; the two signatures
// must stay the same or linking fails.
void RegisterPlaceableTemplates(const ItemDatabase& database);

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Piece names must equal the registered ones exactly.
const std::vector<BuildingCategoryEntry>& BuildingCategories() {
    static const std::vector<BuildingCategoryEntry> categories = {
        {"None", {}},
        {"Foundations", {"Wooden Foundation", "Stone Foundation"}},
        {"Walls", {"Wooden Wall", "Stone Wall", "Wooden Doorway", "Wooden Window", "Wooden Pillar"}},
        {"Doors", {"Wooden Door"}},
        {"Floors", {"Wooden Floor", "Wooden Stairs"}},
        {"Roofs", {"Wooden Roof"}},
    };
    return categories;
}

void RegisterBuildingTemplates(const ItemDatabase& database) {
    // One name stands for the whole set: once this foundation is registered, all the rest is
    // skipped, the placeables included.
    if (Templates::Find("Placement/Wooden Foundation")) return;
    Foundation("Wooden Foundation", Finish::Wood, database);
    Foundation("Stone Foundation", Finish::Stone, database);
    Wall("Wooden Wall", Finish::Wood, database);
    Wall("Stone Wall", Finish::Stone, database);
    Doorway(database);
    Window(database);
    Door(database);
    Floor(database);
    Pillar(database);
    Stairs(database);
    Roof(database);
    AddSockets();
    RegisterPlaceableTemplates(database);
}

} // namespace Emberwild::Content
