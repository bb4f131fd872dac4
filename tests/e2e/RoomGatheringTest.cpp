// Gathering in a room of real game processes on a real emberwild-server
// (rooms and backend, so every player has a user id): what one player
// changes in the shared world stays changed for a player who joins after
// that player left.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/backend/integration/TestProcess.h"
#include "tests/e2e/GatheringRun.h"
#include "tests/e2e/RoomClient.h"

namespace {

using namespace Emberwild::Testing;
using nlohmann::json;

bool Listed(const json& state, const std::string& name, int index) {
    for (const json& o : state["world"]["objects"])
        if (o["kind"] == "mineable" && o["name"] == name && o["index"] == index) return true;
    return false;
}

bool Has(const json& list, int index) { return std::find(list.begin(), list.end(), json(index)) != list.end(); }

// "x y z" of the point `dx`, `dz` beside a position, `up` above it, or on the ground.
std::string Beside(const json& position, float dx, float dz, float up = 0, bool ground = false) {
    std::ostringstream s;
    s << position[0].get<float>() + dx << ' ';
    if (ground)
        s << "ground";
    else
        s << position[1].get<float>() + up;
    s << ' ' << position[2].get<float>() + dz;
    return s.str();
}

std::string OnGround(const json& position, float dx, float dz) { return Beside(position, dx, dz, 0, true); }

class RoomGathering : public GatheringRun {
protected:
    RoomGathering() : server(scratch.Path() / "server", scratch.Path(), {"--rooms-port", "0"}) {}
    std::string Flags() const { return "--backend " + server.BaseUrl() + " --title-id emberwild"; }
    // Logged in with a room token before the server list opens.
    static std::string Online(const std::string& name) { return "0.1 wait account\n0.1 wait token\n" + Lobby(name); }

    Backend::Testing::TempFolder scratch;
    Backend::Testing::ServerProcess server;
};

// B fells a tree and breaks a rock, picks up a drop of A's, places a bag
// and leaves; C joins afterwards with its own clock at night.
TEST_F(RoomGathering, ALateJoinerSeesTheWorldAsTheLeaverLeftIt) {
    const std::uint16_t port = static_cast<std::uint16_t>(server.RoomsPort());
    ASSERT_GT(port, 0) << server.StandardOutput();

    // C's device played alone at night first, so its own clock would light
    // every lamp; that run also shows where the trees and rocks stand.
    const json survey = Run("cedar-alone", "0.5 ui PlayAlone\n3.0 time 22\n", 9.0);
    const json tree = Nearest(survey, "Tree", survey["player"]["position"]);
    ASSERT_FALSE(tree.is_null()) << survey["player"];
    const json rock = Nearest(survey, "Rock", tree["position"]);
    ASSERT_FALSE(rock.is_null());
    const json& spot = tree["position"];
    const std::string lamp = Beside(spot, 3, 0, 0.5f), drop = Beside(spot, -3, 0, 1.0f);

    const RoomClient ash("GatherAsh",
                         Online("Ash") + "0.7 host Grove\n0.8 wait room 60\n0.9 wait scene 1 60\n2.5 teleport " +
                             OnGround(spot, 1, 1) + "\n3.0 spawn Placement/Lamp " + OnGround(spot, 3, 0) +
                             "\n3.0 pickup Rope 1 " + drop + "\n3.1 time 22\n3.5 interact " + lamp +
                             "\n3.6 snapshot switched\n3.7 wait players 2 60\n"
                             "3.8 wait players 1 60\n3.9 wait players 2 60\n4.0 wait players 1 60\n"
                             "4.1 snapshot end\n",
                         4.5);
    const RoomClient birch("GatherBirch",
                           Online("Birch") + "0.7 join Grove\n0.8 wait room 60\n0.9 wait scene 1 60\n" +
                               "1.5 teleport " + OnGround(spot, -2, 1) + "\n" + "1.6 toolhit " + At(tree) +
                               " CutWood 200 1\n" + "1.7 toolhit " + At(rock) + " BreakRocks 200 1\n" +
                               "1.8 interact " + drop + "\n1.9 interact " + drop + "\n" + "2.0 teleport " +
                               OnGround(spot, 0, 1) + "\n" + "2.5 spawn Placement/Sleeping Bag " +
                               OnGround(spot, 0, 3) + "\n" + "3.5 snapshot end\n",
                           4.0);
    auto a = ash.Start(port, "emberwild", Flags());
    auto b = birch.Start(port, "emberwild", Flags());
    ASSERT_EQ(b.get(), 0);
    const RoomClient cedar("GatherCedar",
                           Online("Cedar") +
                               "0.7 join Grove\n0.8 wait room 60\n0.9 wait scene 1 60\n"
                               "1.5 teleport " +
                               OnGround(spot, 2, -2) + "\n2.5 snapshot end\n",
                           3.0, DataDir("cedar-alone"));
    auto c = cedar.Start(port, "emberwild", Flags());
    ASSERT_EQ(c.get(), 0);
    ASSERT_EQ(a.get(), 0);

    const json ashEnd = ash.State("end"), birchEnd = birch.State("end"), cedarEnd = cedar.State("end");
    ExpectNoWaitGaveUp(ashEnd, "Ash");
    ExpectNoWaitGaveUp(birchEnd, "Birch");
    ExpectNoWaitGaveUp(cedarEnd, "Cedar");
    const int treeIndex = tree["index"], rockIndex = rock["index"];

    // The tree and the rock are gone for the joiner, the painted tree too.
    for (const json* state : {&ashEnd, &cedarEnd}) {
        EXPECT_TRUE(Has((*state)["world"]["felled"]["trees"], treeIndex)) << (*state)["world"]["felled"];
        EXPECT_TRUE(Has((*state)["world"]["felled"]["rocks"], rockIndex)) << (*state)["world"]["felled"];
        EXPECT_TRUE(Has((*state)["world"]["felled"]["hidden"], treeIndex)) << (*state)["world"]["felled"];
    }
    EXPECT_TRUE(Find(cedarEnd, "mineable", "Tree").is_object()) << "other trees stand near the joiner";
    EXPECT_FALSE(Listed(cedarEnd, "Tree", treeIndex));
    EXPECT_FALSE(Listed(cedarEnd, "Rock", rockIndex));

    // A's drop went to B once, twice pressed, and is gone everywhere.
    EXPECT_EQ(Amount(birchEnd, "Rope"), 1);
    for (const json* state : {&ashEnd, &birchEnd, &cedarEnd})
        EXPECT_TRUE(Find(*state, "pickup", "Rope").is_null()) << (*state)["world"]["objects"];

    // The lamp A switched off at night stays off for a joiner whose own clock says night.
    EXPECT_FALSE(Find(ash.State("switched"), "lamp")["state"].get<bool>());
    EXPECT_EQ(cedarEnd["world"]["time_state"], "Night");
    ASSERT_FALSE(Find(cedarEnd, "lamp").is_null());
    EXPECT_FALSE(Find(cedarEnd, "lamp")["state"].get<bool>());

    // The master placed B's bag; it is B's respawn point only.
    const std::string birchId = birchEnd["account"]["player_id"];
    for (const json* state : {&ashEnd, &birchEnd, &cedarEnd}) {
        const json found = Find(*state, "sleeping_bag");
        ASSERT_FALSE(found.is_null()) << (*state)["world"]["objects"];
        EXPECT_EQ(found["owner_id"], birchId);
        EXPECT_EQ(found["registered"].get<bool>(), state == &birchEnd);
    }
}

} // namespace
