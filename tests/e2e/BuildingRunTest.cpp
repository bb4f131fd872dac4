// Building played headless from the menu: the building screen, previews,
// payment, snapping, rotation, a held placeable and a door.
#include <gtest/gtest.h>

#include "tests/e2e/HeadlessRun.h"

namespace {

using namespace Emberwild::Testing;

// Each test writes a timed script, plays it in one headless run, and judges the final state
// together with the snapshots taken on the way. A snapshot is found by run name and label, so both
// must match what the script and the Run call use.
class BuildingRun : public HeadlessRun {
protected:
    // The state a "snapshot <label>" line of run `name` wrote; null when there is none.
    static json Snapshot(const std::string& name, const std::string& label) {
        // A file that can't be opened gives a null json, which lets a test assert on a snapshot
        // before reading its fields.
        std::ifstream file(RunDir(name) / ("state.json." + label + ".json"));
        return file.good() ? json::parse(file) : json{};
    }
};

// Building from the menu: the hammer opens the building screen, a chosen piece
// shows the build buttons and a preview, and placing pays for it.
constexpr const char* kBuildSetUp = "0.5 ui PlayAlone\n"
                                    "4.0 teleport 0 ground 0\n"
                                    "4.0 give Building Hammer 1 Hotbar\n"
                                    "4.1 hotbar 0\n"
                                    "4.1 look 20 0\n"
                                    "4.2 button Attack down\n"
                                    "4.25 button Attack up\n";

// Finds the piece with this name at the given position among its namesakes, counted from 0. Asking
// for index 1 thus tells whether a second one exists; null means there is none.
json Piece(const json& state, const std::string& name, std::size_t index = 0) {
    std::size_t seen = 0;
    for (const json& object : state["world"]["objects"])
        if (object["name"] == name && seen++ == index) return object;
    return nullptr;
}

TEST_F(BuildingRun, TheHammerOpensTheBuildingScreenAndAFoundationIsPaidForAndPlaced) {
    // The amounts are chosen so that the first foundation can be paid for and the second can't: 15
    // Wood and 4 Stone, less 10 and 4, leave 5 and 0. The 10 Wood given later are for the wall.
    const std::string script = std::string(kBuildSetUp) +
                               "4.0 give Wood 15\n4.0 give Stone 4\n4.0 give Nails 10\n"
                               "4.3 snapshot menu\n"
                               "4.4 ui Category Foundations\n4.5 ui Piece Wooden Foundation\n"
                               "4.7 snapshot chosen\n"
                               "4.8 button Place down\n4.85 button Place up\n"
                               "4.9 look 20 90\n" // away from the first one, where a second would fit
                               "5.0 button Place down\n5.05 button Place up\n" // 5 Wood and no Stone left
                               "5.1 give Wood 10\n5.1 look 20 0\n5.2 button ExitBuild down\n5.25 button ExitBuild up\n"
                               "5.3 ui Category Walls\n5.4 ui Piece Wooden Wall\n"
                               "5.6 snapshot snapped\n"
                               "5.7 button Place down\n5.75 button Place up\n"
                               "6.0 snapshot second\n";
    // Run returns the state at the end, 6.2 seconds, while the snapshots hold earlier moments of
    // the same run.
    const json state = Run("build-foundation", script, 6.2);
    const json menu = Snapshot("build-foundation", "menu"), chosen = Snapshot("build-foundation", "chosen"),
               snapped = Snapshot("build-foundation", "snapped"), second = Snapshot("build-foundation", "second");
    ASSERT_FALSE(menu["player"].is_null());
    EXPECT_TRUE(menu["player"]["building"]["menu_open"].get<bool>());
    EXPECT_FALSE(menu["player"]["building"]["controls"]["ControlButtons"].get<bool>());

    const json& building = chosen["player"]["building"];
    EXPECT_FALSE(building["menu_open"].get<bool>());
    EXPECT_EQ(building["category"], "Foundations");
    EXPECT_TRUE(building["controls"]["BuildButtons"].get<bool>());
    // The preview has to be present before its fields are read, since looking up a key in a const
    // null json throws.
    ASSERT_FALSE(building["preview"].is_null());
    EXPECT_EQ(building["preview"]["name"], "Wooden Foundation");
    EXPECT_TRUE(building["preview"]["allowed"].get<bool>());
    EXPECT_EQ(building["preview"]["color"][1], 1.0f) << "green";

    ASSERT_FALSE(Piece(state, "Wooden Foundation").is_null());
    EXPECT_TRUE(Piece(state, "Wooden Foundation", 1).is_null()) << "the second try could not pay";
    const json notices = state["notices"];
    // Exactly one notice shows that the first foundation and the wall were both paid for without
    // complaint. The text lists the full price, not the shortfall: Wood x 10, although 5 were
    // still in hand.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "You don't have all the required materials: \n<color=yellow>Wood</color> x 10, "
                          "<color=yellow>Stone</color> x 4, ");

    const json& wall = snapped["player"]["building"]["preview"];
    ASSERT_FALSE(wall.is_null());
    EXPECT_TRUE(wall["snapped"].get<bool>());
    EXPECT_TRUE(wall["allowed"].get<bool>());
    const json foundation = Piece(state, "Wooden Foundation");
    // The wall's centre must lie 2 units from the foundation's along z, which puts it on the edge
    // and not in the middle.
    EXPECT_NEAR(wall["position"][2].get<float>(), foundation["position"][2].get<float>() - 2.0f, 1e-3f)
        << "at the near edge";
    ASSERT_FALSE(Piece(second, "Wooden Wall").is_null());
    // The placed wall must stand where the preview showed it, so the preview can be trusted as the
    // final position.
    EXPECT_NEAR(Piece(second, "Wooden Wall")["position"][2].get<float>(), wall["position"][2].get<float>(), 1e-3f);
    // The wall stays the chosen piece after placing, so the preview now offers another one at the
    // spot just taken.
    EXPECT_FALSE(second["player"]["building"]["preview"]["allowed"].get<bool>()) << "a second wall there is red";
}

TEST_F(BuildingRun, AFreeWallIsRedRotationTurnsAFreePieceOnceAndAHeldCampfireIsPlacedAndUsedUp) {
    // Three parts share one run: a wall without a foundation, a foundation turned before placing,
    // and a campfire placed from the hotbar. The door is spawned last, and the player is moved and
    // aimed at it before Interact is pressed.
    const std::string script = std::string(kBuildSetUp) +
                               "4.0 give Wood 30\n4.0 give Stone 8\n4.0 give Nails 4\n4.0 give Campfire 1 Hotbar\n"
                               "4.4 ui Category Walls\n4.5 ui Piece Wooden Wall\n"
                               "4.7 snapshot wall\n"
                               "4.8 button ExitBuild down\n4.85 button ExitBuild up\n"
                               "4.9 ui Category Foundations\n5.0 ui Piece Wooden Foundation\n"
                               "5.1 button Rotate down\n5.15 button Rotate up\n"
                               "5.3 button Place down\n5.35 button Place up\n"
                               "5.4 snapshot turned\n"
                               "5.5 hotbar 1\n5.5 look 20 180\n"
                               "5.7 button Place down\n5.75 button Place up\n"
                               "5.9 spawn Placement/Wooden Door -130 14.45 73.5\n" // beside the spawn point
                               "6.0 teleport -130 ground 72.3\n6.0 lookat -130 15.5 73.5\n"
                               "6.2 button Interact down\n6.25 button Interact up\n";
    // The run goes on until 7.5, well after the last key at 6.25, so the final state includes the
    // door's reaction.
    const json state = Run("build-free", script, 7.5);
    const json wall = Snapshot("build-free", "wall"), turned = Snapshot("build-free", "turned");
    ASSERT_FALSE(wall.is_null() || turned.is_null());
    const json& preview = wall["player"]["building"]["preview"];
    ASSERT_FALSE(preview.is_null());
    EXPECT_FALSE(preview["snapped"].get<bool>());
    EXPECT_FALSE(preview["allowed"].get<bool>()) << "a wall needs a socket";
    EXPECT_EQ(preview["color"][0], 1.0f) << "red";

    const json foundation = Piece(turned, "Wooden Foundation");
    ASSERT_FALSE(foundation.is_null());
    // A quarter turn about y has the component sin(45°), about 0.7071. The absolute value is taken
    // because a quaternion and its negative describe the same rotation.
    EXPECT_NEAR(std::abs(foundation["rotation"][1].get<float>()), std::sqrt(0.5f), 1e-3f) << "a quarter turn";
    EXPECT_EQ(turned["player"]["building"]["rotation_offset"], 0.0f) << "reset after placing";

    ASSERT_FALSE(Piece(state, "Campfire").is_null());
    // One campfire was given, so one may stand in the world and the slot it came from must be
    // empty.
    EXPECT_TRUE(Piece(state, "Campfire", 1).is_null());
    EXPECT_TRUE(state["player"]["building"]["preview"].is_null()) << "the slot is empty: nothing held to place";
    const json door = Piece(state, "Wooden Door");
    ASSERT_FALSE(door.is_null());
    EXPECT_EQ(door["kind"], "door");
    EXPECT_TRUE(door["open"].get<bool>()) << "opened by Interact";
}

} // namespace
