/*
 * Checks the parts that placement is built from, without a player or a network. The fixture makes
 * piece templates and sockets in a headless world with physics. The tests then ask sockets which
 * pieces they take, turn a piece's bounds, switch a piece between placed and preview, test rays
 * against sockets and run the alpha pulse. Where a component's setup or a destruction matters, a
 * loop step comes before the check.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/view/MeshRenderer.h"
#include "game/building/AlphaPulse.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/BuildingLayers.h"
#include "game/building/BuildingPiece.h"
#include "game/building/Socket.h"

using namespace Engine;

namespace Emberwild::Building {
namespace {

struct Pieces : ::testing::Test {
    LogCapture log;
    HeadlessLoop loop;
    // Must stay below the loop: members initialise in declaration order, and this one adds its
    // system to the loop's world.
    PhysicsSystem& physics = loop.world().AddSystem<PhysicsSystem>();

    // The same name goes to the object and to the piece, so a lookup by name matches whichever of
    // the two it reads.
    BuildingPiece* Template(const char* name, BuildingSpace space) {
        GameObject* object = GameObject::CreateTemplate(name);
        BuildingPiece* piece = object->AddComponent<BuildingPiece>();
        piece->m_PieceName = name;
        piece->m_NeededSpace = space;
        return piece;
    }
    Socket* SocketWith(std::vector<PieceOffset> offsets, std::vector<BuildingSpace> occupied = {}) {
        GameObject* object = GameObject::Create("Socket");
        Socket* socket = object->AddComponent<Socket>();
        socket->m_PieceOffsets = std::move(offsets);
        socket->m_OccupiedSpaces = std::move(occupied);
        return socket;
    }
};

TEST_F(Pieces, SpacesKeepTheirStoredNumbers) {
    EXPECT_EQ(static_cast<int>(BuildingSpace::Pillar), 2);
    EXPECT_EQ(static_cast<int>(BuildingSpace::Wall), 5);
    EXPECT_EQ(static_cast<int>(BuildingSpace::InnerStairs), 25);
    EXPECT_EQ(static_cast<int>(BuildingSpace::Window), 35);
}

TEST_F(Pieces, SocketLookupsUseOnlyTheirOwnListInOrder) {
    BuildingPiece* wall = Template("Wall", BuildingSpace::Wall);
    BuildingPiece* floor = Template("Floor", BuildingSpace::Floor);
    BuildingPiece* roof = Template("Roof", BuildingSpace::Roof);
    Socket* both = SocketWith({{nullptr, {9, 9, 9}, {}}, {wall, {1, 0, 0}, {}}, {wall, {2, 0, 0}, {0, 90, 0}}});
    Socket* taken = SocketWith({{floor, {0, 1, 0}, {}}}, {BuildingSpace::Floor});
    Socket* other = SocketWith({{roof, {0, 2, 0}, {}}});
    // Support needs a listed piece whose space is still free, while the offset lookup needs only
    // the listing. That is why the floor on the taken socket is unsupported and still yields (0,
    // 1, 0).
    struct Case {
        Socket* socket;
        BuildingPiece* piece;
        bool supported;
        Vector3 offset; // of the first entry naming it; the default when none
    };
    const Case cases[] = {
        {both, wall, true, {1, 0, 0}},    // duplicates: the first entry, after the empty one is skipped
        {both, floor, false, {1, 1, 1}},  // not listed
        {taken, floor, false, {0, 1, 0}}, // named, but its space is taken here
        {other, wall, false, {1, 1, 1}},  // another socket's list does not count
        {other, roof, true, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        // A fresh offset reads (1, 1, 1), and a failed lookup leaves it that way. The table uses
        // this value to mean "not found", so a listed offset in these cases must never be (1, 1,
        // 1).
        PieceOffset offset;
        EXPECT_EQ(c.socket->SupportsPiece(*c.piece), c.supported) << c.piece->Name();
        EXPECT_EQ(c.socket->GetPieceOffsetByName(c.piece->Name(), offset), c.offset != Vector3(1, 1, 1))
            << c.piece->Name();
        EXPECT_EQ(offset.PositionOffset(), c.offset) << c.piece->Name();
    }
    loop.Step(1);
    EXPECT_TRUE(both->gameObject().GetComponent<Collider>()->isTrigger()) << "the socket's own sphere";
    // Thousands of sockets in a base must cost the simulation nothing.
    EXPECT_EQ(both->gameObject().layer(), kSocketLayer);
    // The loop covers the socket layer itself too, so sockets do not collide with each other
    // either.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kSocketLayer, layer)) << "layer " << layer;
}

TEST_F(Pieces, RotatedBoundsKeepTheirHalfExtentsAndTurnTheirCentre) {
    GameObject* object = GameObject::Create("Piece");
    BuildingPiece* piece = object->AddComponent<BuildingPiece>();
    piece->m_Bounds = {{1, 0, 0}, {2, 1, 0.5f}};
    object->transform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The local centre (1, 0, 0) turned 90 degrees about y becomes (0, 0, -1); adding the position
    // (5, 0, 0) gives (5, 0, -1). The half extents stay in the box's own axes, so x and z are not
    // swapped.
    const WorldBox box = piece->Bounds();
    EXPECT_NEAR(box.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(box.center.z, -1.0f, 1e-4f);
    EXPECT_EQ(box.halfExtents, Vector3(2, 1, 0.5f));
}

TEST_F(Pieces, PreviewStateSwapsMaterialsDisablesCollidersAndHidesSockets) {
    std::optional<World::Batch> batch(loop.world()); // the piece initialises once it is all set up
    GameObject* object = GameObject::Create("Piece");
    auto own = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    GameObject* part = GameObject::Create("Part", &object->transform());
    MeshRenderer* renderer = part->AddComponent<MeshRenderer>();
    // Two slots holding one material: the swap has to keep the slot count, and both slots then
    // share a single preview copy.
    renderer->sharedMaterials = {own, own};
    GameObject* glow = GameObject::Create("Glow", &object->transform());
    MeshRenderer* ignored = glow->AddComponent<MeshRenderer>(own);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    GameObject* socket = GameObject::Create("Socket", &object->transform());
    socket->AddComponent<Socket>();
    BuildingPiece* piece = object->AddComponent<BuildingPiece>();
    piece->m_PreviewMat = glass;
    piece->m_IgnoredRenderers = {ignored};
    batch.reset();
    loop.Step(1);
    EXPECT_EQ(piece->State(), PieceState::Placed);

    piece->SetState(PieceState::Preview);
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials[0], renderer->sharedMaterials[1]);
    EXPECT_NE(renderer->sharedMaterials[0], glass) << "its own copy, so tinting it tints no other preview";
    EXPECT_EQ(renderer->sharedMaterials[0]->color, glass->color);
    EXPECT_EQ(ignored->sharedMaterial(), own);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(socket->activeSelf());
    // A disabled collider still counts as the piece's own.
    EXPECT_TRUE(piece->HasCollider(box));

    piece->SetState(PieceState::Placed);
    // The originals return slot by slot, so the piece has to remember them when it enters the
    // preview state.
    EXPECT_EQ(renderer->sharedMaterials, (std::vector<MaterialPtr>{own, own}));
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(socket->activeSelf());

    // The piece's list keeps an entry for the destroyed collider. After the step that entry reads
    // as null, and the next switch logs it.
    Object::Destroy(box);
    loop.Step(1);
    piece->SetState(PieceState::Preview);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A collider was found null in the collider list!"));
    EXPECT_FALSE(socket->activeSelf()) << "the switch goes on past the missing collider";
}

TEST_F(Pieces, RaysMeetSocketSpheresOnlyAhead) {
    GameObject* object = GameObject::Create("Socket");
    object->transform().SetPosition({0, 0, 5});
    Socket* socket = object->AddComponent<Socket>();
    socket->m_Radius = 1.0f;
    // The sphere of radius 1 sits at z = 5. A ray along z passes its centre at 0.9 and hits, or at
    // 1.1 and misses. From z = 7 the whole sphere, z 4 to 6, lies behind the start.
    EXPECT_TRUE(BuildingHelpers::IntersectsSocket({{0.9f, 0, 0}, {0, 0, 1}}, *socket));
    EXPECT_FALSE(BuildingHelpers::IntersectsSocket({{1.1f, 0, 0}, {0, 0, 1}}, *socket));
    EXPECT_FALSE(BuildingHelpers::IntersectsSocket({{0, 0, 7}, {0, 0, 1}}, *socket)) << "behind the origin";
}

TEST_F(Pieces, PulseTurnsOnceItsTimeIsUpAndAZeroDurationJumps) {
    loop.Step(1, 0.1);
    AlphaPulse pulse({0, 1, 0, 0.65f}, 0.4f, 0.9f);
    EXPECT_EQ(pulse.UpdatePulse(), 0.0f) << "not started";
    pulse.StartPulse(1.0f);
    float alpha = 0;
    // One second at 0.1 a step takes about 10 steps. The cap of 12 leaves room for rounding and
    // ends the loop if the pulse never stops.
    for (int i = 0; i < 12 && pulse.IsLerping(); ++i) {
        loop.Step(1, 0.1);
        alpha = pulse.UpdatePulse();
    }
    EXPECT_FLOAT_EQ(alpha, 0.4f) << "eased to the minimum and stopped, though the ease alone never lands on it";
    EXPECT_FALSE(pulse.IsLerping());
    // The pulse alternates its target: the last run ended at the minimum, so this one goes to the
    // maximum and the one after it back down. Durations of zero and below both finish on the first
    // update.
    pulse.StartPulse(0.0f);
    EXPECT_TRUE(pulse.PulsingAtMax());
    EXPECT_FLOAT_EQ(pulse.UpdatePulse(), 0.9f) << "a duration of 0 jumps";
    pulse.StartPulse(-1.0f);
    EXPECT_FLOAT_EQ(pulse.UpdatePulse(), 0.4f);
}

} // namespace
} // namespace Emberwild::Building
