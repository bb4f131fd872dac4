/*
 * Calls the master's request handler directly, with no server, and checks what it places or logs.
 * Most tests first give actor 2 a character at (10, 0, 0), since a request is judged by its
 * distance from the sender's character. Later tests cover a piece that another client instantiated
 * and one whose health runs out.
 */
#include <limits>

#include "game/multiplayer/NetworkObject.h"
#include "tests/game/building/BuildingFixture.h"

using namespace Engine;

namespace Emberwild::BuildingTest {
namespace {

using Requests = BuildingFixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A second player's character: a hub owned by actor 2, standing at `at`.
void Character(Net::ActorNumber actor, Vector3 at) {
    // Without this object a request from the actor is refused, because the sender has no character
    // to measure from.
    GameObject* other = GameObject::Create("Player");
    other->transform().SetPosition(at);
    other->AddComponent<PlayerEventHandler>();
    NetworkObject* identity = other->AddComponent<NetworkObject>();
    identity->owner = actor;
    identity->isMine = false;
}

bool Refused(const LogCapture& log, const std::string& reason) {
    return log.Contains(LogLevel::Warning, "[BuildingHelpers] - PlacePieceRPC from actor 2 refused: " + reason);
}

TEST_F(Requests, TheMasterPlacesACheckedRequestForItsSender) {
    Character(2, {10, 0, 0});
    // The quaternion has length 2 and still means no turn once scaled to length 1. The position is
    // 2 units from the sender.
    helpers->PlacePieceRPC({"Placement/Wooden Floor", Vector3{12, 0, 0}, Quaternion{0, 0, 0, 2}}, {2, 2});
    const auto placed = Placed("Wooden Floor");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->transform().parent(), &buildings->transform());
    EXPECT_LT(Quaternion::Angle(placed[0]->transform().rotation(), Quaternion::Identity()), 0.01f)
        << "the rotation arrives normalised";
}

TEST_F(Requests, ForgedRequestsAreRefusedWithTheirReason) {
    Character(2, {10, 0, 0});
    struct Case {
        Net::Values args;
        std::string reason;
    };
    const Case cases[] = {
        {{"Player", Vector3{10, 0, 0}, Quaternion::Identity()}, "'Player' is not a building piece"},
        {{"Placement/Nothing", Vector3{10, 0, 0}, Quaternion::Identity()},
         "'Placement/Nothing' is not a building piece"},
        {{"Placement/Wooden Wall", Vector3{kNaN, 0, 0}, Quaternion::Identity()}, "the position is not finite"},
        {{"Placement/Wooden Wall", Vector3{10, 0, 0}, Quaternion{kNaN, 0, 0, 1}}, "the rotation is not finite"},
        {{"Placement/Wooden Wall", Vector3{10, 0, 0}, Quaternion{0, 0, 0, 0}}, "the rotation is not a rotation"},
        {{"Placement/Wooden Wall", Vector3{60, 0, 0}, Quaternion::Identity()},
         "the position is 50 units from the sender"},
        {{"Placement/Wooden Wall", Vector3{10, 0, 0}}, "the arguments are not (path, position, rotation)"},
    };
    // Seven bad requests arrive with no frame between them, and the last two still report their
    // own reasons: the limit of five a second does not mask a fault in the arguments.
    for (const Case& c : cases) {
        helpers->PlacePieceRPC(c.args, {2, 2});
        EXPECT_TRUE(Refused(log, c.reason)) << c.reason;
    }
    // The arguments are valid here; only the sender differs, and no character belongs to actor 3.
    helpers->PlacePieceRPC({"Placement/Wooden Wall", Vector3{10, 0, 0}, Quaternion::Identity()}, {3, 2});
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[BuildingHelpers] - PlacePieceRPC from actor 3 refused: the sender has no character"));
    EXPECT_TRUE(Placed().empty());
}

TEST_F(Requests, AFloodGetsAFewPiecesASecondAndTheRestRefused) {
    Character(2, {10, 0, 0});
    // The pillars stand 0.01 apart and overlap, yet five are placed, so overlap does not refuse a
    // request and the limit alone stops the rest.
    for (int i = 0; i < 50; ++i)
        helpers->PlacePieceRPC(
            {"Placement/Wooden Pillar", Vector3{10, 0, static_cast<float>(i) * 0.01f}, Quaternion::Identity()}, {2, 2});
    EXPECT_EQ(Placed().size(), 5u);
    EXPECT_TRUE(Refused(log, "more than 5 requests in a second"));
    // Enough frames to leave behind the second in which the five were counted.
    Frames(61);
    helpers->PlacePieceRPC({"Placement/Wooden Pillar", Vector3{10, 0, 1}, Quaternion::Identity()}, {2, 2});
    EXPECT_EQ(Placed().size(), 6u) << "the budget comes back after a second";
}

TEST_F(Requests, APieceAnotherClientInstantiatedIsRefusedAndRemoved) {
    // The object is created locally and then given the network callback by hand, as if actor 2 had
    // instantiated it.
    GameObject* forged = Templates::Instantiate("Placement/Wooden Wall", {0, 0, 3}, Quaternion::Identity());
    Net::InstantiationInfo info;
    info.path = "Placement/Wooden Wall";
    info.owner = 2;
    info.views = {2001};
    info.data = {"someone"};
    forged->GetComponent<Building::PlacedPiece>()->OnNetworkInstantiate(info);
    Frames(1);
    EXPECT_TRUE(Placed().empty());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "[BuildingHelpers] - Placement/Wooden Wall from actor 2 refused: only the master places pieces"));
}

TEST_F(Requests, APieceWhoseHealthRunsOutIsDestroyedByTheMaster) {
    Building::BuildingPiece* wall = PlaceDirect("Wooden Wall", {0, 0, 3});
    ASSERT_NE(wall, nullptr);
    Frames(1);
    // The piece has had a frame to initialise before its health drops, and gets another for the
    // removal.
    wall->GetComponent<EntityEventHandler>()->Health.Set(0.0f);
    Frames(1);
    EXPECT_TRUE(Placed().empty());
}

} // namespace
} // namespace Emberwild::BuildingTest
