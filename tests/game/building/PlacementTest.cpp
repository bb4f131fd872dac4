/*
 * Plays the builder's side of placement, from choosing an item to the placed piece. A test gives
 * materials, chooses or holds an item, aims the view and runs frames so that the helpers update
 * the preview. It then reads the preview's pose, tint and socket and tries the place action. The
 * frames between aiming and checking are needed because the preview follows the view only as
 * frames run. Materials, messages and stacks show what a placement cost.
 */
#include <functional>
#include <vector>

#include "game/multiplayer/NetworkActions.h"
#include "tests/game/building/BuildingFixture.h"

using namespace Engine;

namespace Emberwild::BuildingTest {
namespace {

using Placement = BuildingFixture;

constexpr Color kGreen{0, 1, 0};
constexpr Color kRed{1, 0, 0};

// Compares red, green and blue only, because the preview's alpha pulses.
bool Tinted(const Building::BuildingHelpers& h, Color c) {
    return h.PreviewColor().r == c.r && h.PreviewColor().g == c.g && h.PreviewColor().b == c.b;
}

TEST_F(Placement, AFoundationIsPaidForPlacedForEveryoneAndTheNextOneLooksAgain) {
    // A foundation costs 10 wood and 4 stone, so 25 and 9 leave 15 and 5.
    Give("Wood", 25);
    Give("Stone", 9);
    Choose("Wooden Foundation");
    LookAt({0, 0, 5});
    Frames(2);
    ASSERT_NE(Preview(), nullptr);
    EXPECT_TRUE(Tinted(*helpers, kGreen));
    EXPECT_NEAR(PreviewPosition().z, 5.0f, 0.05f) << "rests where the view meets the ground";
    EXPECT_GE(helpers->PreviewColor().a, 0.4f);

    ASSERT_TRUE(hub->PlaceObject.Try());
    const auto placed = Placed("Wooden Foundation");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->OwnerId(), "builder-1");
    EXPECT_EQ(placed[0]->transform().parent(), &buildings->transform());
    EXPECT_NEAR(placed[0]->transform().position().z, 5.0f, 0.05f);
    EXPECT_EQ(Count("Wood"), 15);
    EXPECT_EQ(Count("Stone"), 5);
    EXPECT_NE(Preview(), nullptr) << "the preview stays for the next piece";
}

// Pieces find the helpers without a look through the scene: only the live
// helpers of an active object count, and none is no fault.
TEST_F(Placement, PlacedPiecesJoinTheBuildingsOfLiveHelpersOnly) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool underBuildings;
    };
    GameObject* host = &helpers->gameObject();
    // The cases share one host and run in order, each starting from the state the last one left.
    // Destruction has to stay last, since the host pointer is of no use after it.
    const std::vector<Case> cases = {
        {"active helpers", [] {}, true},
        {"helpers on an inactive object", [&] { host->SetActive(false); }, false},
        {"active again", [&] { host->SetActive(true); }, true},
        {"destroyed helpers", [&] { Object::Destroy(host); }, false},
    };
    int placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Lets the change take effect before the piece looks for helpers; a destroyed object needs
        // the frame to go.
        Frames(1);
        // As a saved base comes back: through the network, not through the helpers.
        GameObject* piece = NetworkInstantiate("Placement/Wooden Foundation", {static_cast<float>(placed++) * 5, 0, 5},
                                               Engine::Quaternion::Identity(), {std::string("builder-1")});
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->transform().parent(), c.underBuildings ? &buildings->transform() : nullptr);
    }
}

TEST_F(Placement, MissingMaterialsListEveryCostAndPlaceNothing) {
    // Only wood is short, 5 of 10, while 9 stone covers the 4 needed. The message still lists both
    // costs.
    Give("Wood", 5);
    Give("Stone", 9);
    Choose("Wooden Foundation");
    LookAt({0, 0, 5});
    Frames(2);
    EXPECT_FALSE(hub->PlaceObject.Try());
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(Count("Wood"), 5);
    ASSERT_EQ(messages->Lines().size(), 1u);
    EXPECT_EQ(messages->Lines().back().Label.Text(),
              "You don't have all the required materials: \n<color=yellow>Wood</color> x 10, "
              "<color=yellow>Stone</color> x 4, ");
    EXPECT_EQ(messages->Lines().back().LineHeight, 48);
}

TEST_F(Placement, AWallSnapsToTheFoundationEdgeAndASecondWallThereIsRed) {
    // The foundation's near edge lies 2 in front of its centre, so its socket is at z = 4 - 2 = 2.
    PlaceDirect("Wooden Foundation", {0, 0, 4});
    Give("Wood", 40);
    Give("Nails", 10);
    Choose("Wooden Wall");
    LookAt({-8, 0, -2}); // away from every socket: free, and a wall needs one
    Frames(2);
    EXPECT_FALSE(helpers->HasSocket());
    EXPECT_TRUE(Tinted(*helpers, kRed));

    LookAt({0, 0.5f, 2}); // the near edge's socket
    Frames(2);
    ASSERT_TRUE(helpers->HasSocket());
    EXPECT_TRUE(Tinted(*helpers, kGreen));
    const Vector3 at = PreviewPosition();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.5f, 1e-3f);
    EXPECT_NEAR(at.z, 2.0f, 1e-3f);
    // The wall takes over the socket's rotation, and the socket on this edge faces back towards
    // the player.
    const Quaternion socketTurn = Quaternion::Euler(0, 180, 0);
    EXPECT_LT(Quaternion::Angle(helpers->Preview()->transform().rotation(), socketTurn), 0.5f);
    ASSERT_TRUE(hub->PlaceObject.Try());
    ASSERT_EQ(Placed("Wooden Wall").size(), 1u);
    EXPECT_NEAR(Placed("Wooden Wall")[0]->transform().position().z, 2.0f, 1e-3f) << "lands at the socket pose";

    // The preview has to update again, now that the first wall stands at the socket.
    Frames(2);
    EXPECT_TRUE(helpers->HasSocket());
    EXPECT_TRUE(Tinted(*helpers, kRed)) << "the socket keeps no record; the first wall's box blocks the second";
    EXPECT_FALSE(hub->PlaceObject.Try());
    EXPECT_EQ(Placed("Wooden Wall").size(), 1u);
}

TEST_F(Placement, SnapsNeedReachAndAViewWithin35Degrees) {
    player->transform().SetPosition({0, 0.5f, 0});
    PlaceDirect("Wooden Foundation", {1, 0, 2}); // its far right corner lies exactly 5 from the player
    Choose("Wooden Pillar");
    // From (0, 0.5, 0) to this corner is 3 in x and 4 in z, which makes the distance 5.
    LookAt({3, 0.5f, 4});
    Frames(2);
    ASSERT_TRUE(helpers->HasSocket());
    EXPECT_EQ(helpers->LastValidSocket()->transform().position(), Vector3(3, 0.5f, 4));

    helpers->m_BuildRange = 5;
    Frames(2);
    EXPECT_FALSE(helpers->HasSocket()) << "a socket at exactly the build range is out of reach";

    // Puts the socket back within reach, so that only the angle can rule it out next.
    helpers->m_BuildRange = 6;
    const Vector3 pitch = camera->transform().localEulerAngles();
    camera->transform().SetLocalEulerAngles({pitch.x - 36.0f, 0, 0}); // every socket lies 36 degrees or more off
    Frames(2);
    EXPECT_FALSE(helpers->HasSocket());
}

TEST_F(Placement, RotationStepsTurnAFreePieceAndResetAfterPlacing) {
    Give("Wood", 40);
    Give("Stone", 20);
    Choose("Wooden Foundation");
    LookAt({0, 0, 5});
    Frames(1);
    // One step adds 90 degrees to the offset, and a piece without a socket turns by exactly that
    // much.
    ASSERT_TRUE(hub->RotateObject.Try());
    EXPECT_EQ(helpers->RotationOffset(), 90.0f);
    Frames(2);
    EXPECT_LT(Quaternion::Angle(helpers->Preview()->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.5f);
    ASSERT_TRUE(hub->PlaceObject.Try());
    // Only the offset for the next piece returns to zero; the placed one keeps its 90 degrees.
    EXPECT_EQ(helpers->RotationOffset(), 0.0f);
    EXPECT_LT(Quaternion::Angle(Placed()[0]->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.5f);
    hub->ViewLocked.Set(true);
    EXPECT_FALSE(hub->RotateObject.Try()) << "not while the view is locked";
}

TEST_F(Placement, TheProtectionBoxMeetingTerrainBlocksButThePieceTouchingItDoesNot) {
    // No materials are given, and the preview still turns green below: the tint tells whether the
    // spot is valid, not whether the piece can be paid for.
    Choose("Wooden Foundation");
    player->transform().SetPosition({18, 0, 0});
    LookAt({23, 0.3f, 0}); // on the gentle slope
    Frames(3);
    EXPECT_TRUE(Tinted(*helpers, kGreen)) << "the slab's own box dips into the slope; that is allowed";
    player->transform().SetPosition({29, 1, 0});
    LookAt({33, 2.8f, 0}); // on the steep one
    Frames(3);
    EXPECT_TRUE(Preview()->IsBlockedByTerrain());
    EXPECT_TRUE(Tinted(*helpers, kRed));
}

TEST_F(Placement, AHeldPlaceablePlacesOnceAndUsesOneItemOfItsStack) {
    const std::shared_ptr<SavableItem> fires = Item("Campfire");
    fires->SetCurrentInStack(3); // more than a shipped slot holds, to see the stack go down
    // Equipping the item is enough to bring up its preview; nothing is chosen from a building
    // menu.
    hub->EquippedItem.Set(fires);
    int destroyed = 0;
    // Stands in for the hotbar and counts its calls. The count of 1 at the end also proves that
    // the first placement, which took the stack from 3 to 2, did not call it.
    hub->DestroyEquippedItem.SetTryer({this, 1, std::function<bool()>([&] { return ++destroyed, true; })});
    EXPECT_TRUE(hub->CanShowObjectPreview.Get());
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Preview()->Name(), "Campfire");
    LookAt({0, 0, 4});
    Frames(2);
    ASSERT_TRUE(hub->PlaceObject.Try());
    EXPECT_EQ(Placed("Campfire").size(), 1u) << "the listener places nothing more";
    EXPECT_EQ(fires->CurrentInStack(), 2);
    fires->SetCurrentInStack(1);
    // Aims 3 units to the side, clear of the first campfire.
    LookAt({3, 0, 4});
    Frames(2);
    ASSERT_TRUE(hub->PlaceObject.Try());
    EXPECT_EQ(Placed("Campfire").size(), 2u);
    EXPECT_EQ(destroyed, 1) << "the last one of the stack goes through the hotbar";
}

TEST_F(Placement, PreviewsAreInertCopiesOfTheirTemplates) {
    Choose("Wooden Door");
    ASSERT_NE(Preview(), nullptr);
    // Passing true includes inactive objects in the search, so null means the component is gone
    // from the copy and not merely switched off.
    EXPECT_EQ(helpers->Preview()->GetComponentInChildren<Building::Door>(true), nullptr);
    EXPECT_EQ(helpers->Preview()->GetComponentInChildren<Building::PlacedPiece>(true), nullptr);
    EXPECT_EQ(Preview()->State(), Building::PieceState::Preview);
    Hold("Stone");
    EXPECT_EQ(Preview(), nullptr) << "an item that neither builds nor places shows none";
}

} // namespace
} // namespace Emberwild::BuildingTest
