// Runs the game binary headless from the main menu into the map with a
// script and reads the state file it writes at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/apps/emberwild/ReadmeDriverSection.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Clicks "play alone" at 0.5 s; the room comes 2 s later and the map is up by 3 s.
constexpr const char* kIntoTheMap = "0.5 ui PlayAlone\n";

class HeadlessRun : public ::testing::Test {
protected:
    json Run(const std::string& name, const std::string& script, double seconds) {
        const fs::path dir = fs::path(EMBERWILD_E2E_DIR) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "script.txt") << script;
        const std::string command = std::string(EMBERWILD_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                                    " --script " + (dir / "script.txt").string() + " --state-out " +
                                    (dir / "state.json").string() + " --data " + (dir / "data").string() + " > " +
                                    (dir / "out.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream state(dir / "state.json");
        EXPECT_TRUE(state.good()) << "no state file";
        return state.good() ? json::parse(state) : json{};
    }
    static fs::path DataDir(const std::string& name) { return fs::path(EMBERWILD_E2E_DIR) / name / "data"; }
    static float Horizontal(const json& a, const json& b) {
        return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
    }
    static bool Logged(const json& state, const std::string& text) {
        for (const json& line : state["log"])
            if (line["text"] == text) return true;
        return false;
    }
};

TEST_F(HeadlessRun, WalkingForwardFiveSecondsMovesAboutTwentyUnitsAndStaysGrounded) {
    const json before = Run("stand", kIntoTheMap, 4.0);
    const json after = Run("walk", std::string(kIntoTheMap) + "4.0 axis Vertical 1\n9.0 axis Vertical 0\n", 10.0);
    ASSERT_EQ(after["scene"], 1);
    ASSERT_FALSE(after["player"].is_null());
    ASSERT_FALSE(before["player"].is_null());
    // The same script gives the same spawn, so the two runs start at one point.
    EXPECT_NEAR(Horizontal(before["player"]["position"], after["player"]["position"]), 20.0f, 1.5f);
    EXPECT_TRUE(after["player"]["grounded"].get<bool>());
    EXPECT_FLOAT_EQ(after["player"]["health"].get<float>(), 100.0f);
    EXPECT_TRUE(Logged(after, "SpawnPlayer: Player"));
    EXPECT_TRUE(fs::exists(DataDir("walk"))) << "device files go to --data";
}

TEST_F(HeadlessRun, RunningDrainsStaminaAndGoesFurtherThanWalking) {
    const json before = Run("stand-run", kIntoTheMap, 4.0);
    const json state = Run("run", std::string(kIntoTheMap) + "4.0 button Run down\n", 6.0);
    ASSERT_FALSE(state["player"].is_null());
    EXPECT_LT(state["player"]["stamina"].get<float>(), 70.0f);
    EXPECT_GT(Horizontal(before["player"]["position"], state["player"]["position"]), 11.0f)
        << "faster than 8 units in 2 s";
    const json activities = state["player"]["activities"];
    EXPECT_NE(std::find(activities.begin(), activities.end(), "Run"), activities.end());
}

TEST_F(HeadlessRun, AJumpOnFlatGroundCostsNoHealthAndBadScriptLinesAreOnlyLogged) {
    const json state =
        Run("jump",
            std::string(kIntoTheMap) + "4.0 button Jump down\n4.1 button Jump up\nsoon axis Vertical 1\n4.2 fly away\n"
                                       "4.3 button Teleport down\n4.4 ui NoSuchButton\n",
            5.0); // landed, and the stamina not yet regenerated
    ASSERT_FALSE(state["player"].is_null());
    EXPECT_FLOAT_EQ(state["player"]["health"].get<float>(), 100.0f);
    EXPECT_TRUE(state["player"]["grounded"].get<bool>());
    EXPECT_LT(state["player"]["stamina"].get<float>(), 100.0f) << "the jump took its stamina";
    EXPECT_TRUE(Logged(state, "[Script] - line 4 skipped: the time is not a number of seconds"));
    EXPECT_TRUE(Logged(state, "[Script] - line 5 skipped: unknown input kind 'fly'"));
    EXPECT_TRUE(Logged(state, "[PlayerInputHandler] - Unknown button 'Teleport'"));
    EXPECT_TRUE(Logged(state, "[Script] - no active button named 'NoSuchButton' to click"));
}

// The seeded run spawns beside the tower; turning left faces its ladder.
TEST_F(HeadlessRun, TurningLeftAndWalkingClimbsTheLadderOntoTheTower) {
    const json start = Run("stand-ladder", kIntoTheMap, 4.0);
    const json state =
        Run("ladder",
            std::string(kIntoTheMap) +
                "4.0 axis Touch X -4.5\n4.3333 axis Touch X 0\n4.5 axis Vertical 1\n15.5 axis Vertical 0\n",
            16.0);
    ASSERT_FALSE(state["player"].is_null());
    EXPECT_NEAR(state["player"]["look"][1].get<float>(), -90.0f, 0.5f);
    EXPECT_GT(state["player"]["position"][1].get<float>(), start["player"]["position"][1].get<float>() + 6.5f)
        << "on the tower's roof, 7 units up";
    EXPECT_TRUE(state["player"]["grounded"].get<bool>());
    EXPECT_FLOAT_EQ(state["player"]["health"].get<float>(), 100.0f);
}

TEST_F(HeadlessRun, TheInventoryButtonStopsThePlayerUntilItClosesAgain) {
    const std::string script =
        std::string(kIntoTheMap) + "4.0 button Inventory down\n4.1 button Inventory up\n4.2 axis Vertical 1\n";
    const json open = Run("inventory-open", script, 5.0);
    const json closed = Run("inventory-closed", script + "5.0 button Inventory down\n5.1 button Inventory up\n", 6.0);
    ASSERT_FALSE(open["player"].is_null());
    EXPECT_NEAR(open["player"]["velocity"][2].get<float>(), 0.0f, 1e-3f) << "the stick is held, the inventory is open";
    EXPECT_GT(Horizontal(open["player"]["position"], closed["player"]["position"]), 2.5f)
        << "walking again once it closes";
}

// Each script the README shows runs as written: no line refused, no key or button unknown.
TEST_F(HeadlessRun, TheReadmesScriptExamplesRunWithoutAWarning) {
    const auto examples = Emberwild::Testing::ReadmeScriptExamples();
    ASSERT_FALSE(examples.empty());
    for (std::size_t i = 0; i < examples.size(); ++i) {
        const json state = Run("readme-" + std::to_string(i), examples[i], 10.0);
        for (const json& line : state["log"]) EXPECT_NE(line["level"], "Warning") << examples[i] << line["text"];
        if (examples[i].find("ui PlayAlone") != std::string::npos) {
            EXPECT_EQ(state["scene"], 1) << examples[i];
            EXPECT_FALSE(state["player"].is_null());
        }
    }
}

// Building from the menu: the hammer opens the building screen, a chosen piece
// shows the build buttons and a preview, and placing pays for it.
constexpr const char* kBuildSetUp = "0.5 ui PlayAlone\n"
                                    "4.0 teleport 0 ground 0\n"
                                    "4.0 give Building Hammer 1 Hotbar\n"
                                    "4.1 hotbar 0\n"
                                    "4.1 look 20 0\n"
                                    "4.2 button Attack down\n"
                                    "4.25 button Attack up\n";

json Piece(const json& state, const std::string& name, std::size_t index = 0) {
    std::size_t seen = 0;
    for (const json& object : state["world"]["objects"])
        if (object["name"] == name && seen++ == index) return object;
    return nullptr;
}

TEST_F(HeadlessRun, TheHammerOpensTheBuildingScreenAndAFoundationIsPaidForAndPlaced) {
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
    const json state = Run("build-foundation", script, 6.2);
    const fs::path dir = fs::path(EMBERWILD_E2E_DIR) / "build-foundation";
    const auto snapshot = [&](const char* label) {
        std::ifstream file(dir / ("state.json." + std::string(label) + ".json"));
        return file.good() ? json::parse(file) : json{};
    };
    const json menu = snapshot("menu"), chosen = snapshot("chosen"), snapped = snapshot("snapped"),
               second = snapshot("second");
    ASSERT_FALSE(menu["player"].is_null());
    EXPECT_TRUE(menu["player"]["building"]["menu_open"].get<bool>());
    EXPECT_FALSE(menu["player"]["building"]["controls"]["ControlButtons"].get<bool>());

    const json& building = chosen["player"]["building"];
    EXPECT_FALSE(building["menu_open"].get<bool>());
    EXPECT_EQ(building["category"], "Foundations");
    EXPECT_TRUE(building["controls"]["BuildButtons"].get<bool>());
    ASSERT_FALSE(building["preview"].is_null());
    EXPECT_EQ(building["preview"]["name"], "Wooden Foundation");
    EXPECT_TRUE(building["preview"]["allowed"].get<bool>());
    EXPECT_EQ(building["preview"]["color"][1], 1.0f) << "green";

    ASSERT_FALSE(Piece(state, "Wooden Foundation").is_null());
    EXPECT_TRUE(Piece(state, "Wooden Foundation", 1).is_null()) << "the second try could not pay";
    const json notices = state["notices"];
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "You don't have all the required materials: \n<color=yellow>Wood</color> x 10, "
                          "<color=yellow>Stone</color> x 4, ");

    const json& wall = snapped["player"]["building"]["preview"];
    ASSERT_FALSE(wall.is_null());
    EXPECT_TRUE(wall["snapped"].get<bool>());
    EXPECT_TRUE(wall["allowed"].get<bool>());
    const json foundation = Piece(state, "Wooden Foundation");
    EXPECT_NEAR(wall["position"][2].get<float>(), foundation["position"][2].get<float>() - 2.0f, 1e-3f)
        << "at the near edge";
    ASSERT_FALSE(Piece(second, "Wooden Wall").is_null());
    EXPECT_NEAR(Piece(second, "Wooden Wall")["position"][2].get<float>(), wall["position"][2].get<float>(), 1e-3f);
    EXPECT_FALSE(second["player"]["building"]["preview"]["allowed"].get<bool>()) << "a second wall there is red";
}

TEST_F(HeadlessRun, AFreeWallIsRedRotationTurnsAFreePieceOnceAndAHeldCampfireIsPlacedAndUsedUp) {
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
                               "5.9 spawn Placement/Wooden Door 3 ground 1.2\n"
                               "6.0 teleport 3 ground 0\n6.0 look 25 0\n"
                               "6.2 button Interact down\n6.25 button Interact up\n";
    const json state = Run("build-free", script, 7.5);
    const fs::path dir = fs::path(EMBERWILD_E2E_DIR) / "build-free";
    std::ifstream wallFile(dir / "state.json.wall.json"), turnedFile(dir / "state.json.turned.json");
    ASSERT_TRUE(wallFile.good() && turnedFile.good());
    const json wall = json::parse(wallFile), turned = json::parse(turnedFile);
    const json& preview = wall["player"]["building"]["preview"];
    ASSERT_FALSE(preview.is_null());
    EXPECT_FALSE(preview["snapped"].get<bool>());
    EXPECT_FALSE(preview["allowed"].get<bool>()) << "a wall needs a socket";
    EXPECT_EQ(preview["color"][0], 1.0f) << "red";

    const json foundation = Piece(turned, "Wooden Foundation");
    ASSERT_FALSE(foundation.is_null());
    EXPECT_NEAR(std::abs(foundation["rotation"][1].get<float>()), std::sqrt(0.5f), 1e-3f) << "a quarter turn";
    EXPECT_EQ(turned["player"]["building"]["rotation_offset"], 0.0f) << "reset after placing";

    ASSERT_FALSE(Piece(state, "Campfire").is_null());
    EXPECT_TRUE(Piece(state, "Campfire", 1).is_null());
    EXPECT_TRUE(state["player"]["building"]["preview"].is_null()) << "the slot is empty: nothing held to place";
    const json door = Piece(state, "Wooden Door");
    ASSERT_FALSE(door.is_null());
    EXPECT_EQ(door["kind"], "door");
    EXPECT_TRUE(door["open"].get<bool>()) << "opened by Interact";
}

TEST_F(HeadlessRun, WithoutAClickTheGameStaysInTheMenu) {
    const json state = Run("menu", "", 1.0);
    EXPECT_EQ(state["scene"], 0);
    EXPECT_TRUE(state["player"].is_null());
}

} // namespace
