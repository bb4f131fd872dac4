// Three game processes and a real room server: hosting a private room,
// a wrong and a right password, streaming a walk, worn pieces, chat, a
// kick and the end of the room when its master leaves.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>

#include "../net/integration/ServerProcess.h"
#include "tests/e2e/RoomClient.h"

namespace {

namespace fs = std::filesystem;
using Emberwild::Testing::ExpectNoWaitGaveUp;
using Emberwild::Testing::Lobby;
using nlohmann::json;
using Client = Emberwild::Testing::RoomClient;

// The whole line must be equal, prefix included, so "Wrong password" alone would not match
// "[LobbyPasswordPanel] - Wrong password for room 'Den'". HistoryHas is the one that accepts a
// part of a line.
bool Logged(const json& state, const std::string& text) {
    for (const json& line : state["log"])
        if (line["text"] == text) return true;
    return false;
}

// Looks for a part of a line because chat lines carry colour markup around names: "Carol</color>
// was kicked" matches from the end of the name onwards, whatever colour was put before it.
bool HistoryHas(const json& state, const std::string& part) {
    for (const json& line : state["chat"]["history"])
        if (line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

// Title and text must match in the same box. It searches the history, so a box that has since been
// closed still counts.
bool BoxShown(const json& state, const std::string& title, const std::string& text) {
    for (const json& box : state["messages"]["history"])
        if (box["title"] == title && box["text"] == text) return true;
    return false;
}

// The result points into `state`, so the caller must keep that json in a variable for as long as
// the pointer is used; a temporary would leave it dangling. It is null when nobody has that
// nickname.
const json* PlayerNamed(const json& state, const std::string& nickname) {
    for (const json& p : state["room"]["players"])
        if (p["nickname"] == nickname) return &p;
    return nullptr;
}

TEST(RoomPlay, HostJoinChatKickAndTheRoomEndsWithItsMaster) {
    // Clients sign in without a token here, so the server is told not to demand one. It must be up
    // before the clients start, since they are given its port.
    NetTest::ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    // Alpha waits for three players before walking or speaking, so Carol has to be in with the
    // right password by then and can receive both greetings. The kick waits for Bravo's greeting
    // for the same reason. Alpha's process ends soon after its last snapshot, and that departure
    // is what ends the room for Bravo.
    const Client alpha("Alpha",
                       Lobby("Alpha") + "0.7 host Den secret\n0.8 wait room\n0.9 wear 0 on\n1.0 wait players 3 60\n"
                                        "1.5 axis Vertical 1\n3.5 axis Vertical 0\n4.0 snapshot walked\n"
                                        "4.1 chat hello from alpha\n4.2 wait chat hello from bravo 60\n"
                                        "4.5 snapshot chatted\n4.6 kick Carol\n4.7 wait players 2 30\n"
                                        "5.0 snapshot kicked\n",
                       5.5);
    // Alpha greets only after its walk has stopped, so the snapshot "seen" taken after that
    // greeting can be compared with Alpha's resting place. The last wait, for scene 0, is met when
    // the master has gone.
    const Client bravo("Bravo",
                       Lobby("Bravo") + "0.7 join Den secret\n0.8 wait room 60\n0.9 wait chat hello from alpha 60\n"
                                        "1.4 snapshot seen\n1.5 chat hello from bravo\n1.6 wait chat was kicked 60\n"
                                        "1.7 wait scene 0 60\n2.0 snapshot end\n",
                       2.5);
    // The first join uses the wrong password and is photographed at 3.5 before the second attempt
    // at 3.6. Carol then waits for Bravo's greeting and for scene 0, which the kick brings about.
    const Client carol("Carol",
                       Lobby("Carol") + "0.7 join Den wrong\n3.5 snapshot refused\n3.6 join Den secret\n"
                                        "3.7 wait room 60\n3.8 wait chat hello from bravo 60\n3.9 wait scene 0 60\n"
                                        "4.2 snapshot end\n",
                       4.5);
    // All three are started before the first get(), because their scripts wait for one another.
    // Finishing Alpha first would leave it waiting for players who had not been launched.
    auto a = alpha.Start(server.Port(), NetTest::kAppId);
    auto b = bravo.Start(server.Port(), NetTest::kAppId);
    auto c = carol.Start(server.Port(), NetTest::kAppId);
    ASSERT_EQ(a.get(), 0);
    ASSERT_EQ(b.get(), 0);
    ASSERT_EQ(c.get(), 0);

    // The wrong password keeps Carol in the list, with a log line and no box.
    const json refused = carol.State("refused");
    EXPECT_EQ(refused["scene"], 2);
    EXPECT_TRUE(Logged(refused, "[LobbyPasswordPanel] - Wrong password for room 'Den'"));
    EXPECT_TRUE(refused["messages"]["history"].empty()) << refused["messages"];

    // Bravo sees Alpha where Alpha stopped, wearing piece 0 and the underwear.
    const json walked = alpha.State("walked"), seen = bravo.State("seen");
    // `own` is Alpha as its own process reports it and `remote` is the copy in Bravo's process;
    // the assertion must precede the dereferences below.
    const json* own = PlayerNamed(walked, "Alpha");
    const json* remote = PlayerNamed(seen, "Alpha");
    ASSERT_TRUE(own && remote && !(*remote)["character"].is_null()) << seen["room"];
    const json& from = (*own)["character"]["position"];
    const json& to = (*remote)["character"]["position"];
    // Only x and z are compared, so height does not matter. Offsets of 0.3 and 0.3 give about 0.42
    // and pass, while 0.4 and 0.4 give about 0.57 and fail.
    EXPECT_LT(std::hypot(from[0].get<float>() - to[0].get<float>(), from[2].get<float>() - to[2].get<float>()), 0.5f);
    EXPECT_TRUE((*remote)["character"]["equipment"][0].get<bool>());
    EXPECT_TRUE((*remote)["character"]["equipment"][11].get<bool>());
    EXPECT_EQ((*remote)["character"]["label"]["text"], "Alpha");

    // Only the master has kick buttons, and none on its own row.
    const json chatted = alpha.State("chatted");
    // The expected value is worked out per row: false for Alpha's own row, true for the others.
    // Bravo is not the master, so the second loop expects false throughout.
    for (const json& row : chatted["room"]["list"])
        EXPECT_EQ(row["kick"].get<bool>(), row["nickname"] != "Alpha") << row;
    for (const json& row : seen["room"]["list"]) EXPECT_FALSE(row["kick"].get<bool>()) << row;

    const json carolEnd = carol.State("end"), bravoEnd = bravo.State("end"), alphaKicked = alpha.State("kicked");
    // Bravo and Carol are back in scene 0 when these snapshots are taken, so the chat history has
    // to outlive the room.
    for (const json* state : {&alphaKicked, &bravoEnd, &carolEnd}) {
        EXPECT_TRUE(HistoryHas(*state, "hello from alpha"));
        EXPECT_TRUE(HistoryHas(*state, "hello from bravo"));
    }
    EXPECT_EQ(carolEnd["scene"], 0);
    EXPECT_TRUE(BoxShown(carolEnd, "INFORMATION", "You were kicked from the server"));
    // Carol is left out of this loop: these two lines are expected from the players who stayed in
    // the room when she was removed.
    for (const json* state : {&alphaKicked, &bravoEnd}) {
        EXPECT_TRUE(HistoryHas(*state, "Carol</color> was kicked"));
        EXPECT_TRUE(HistoryHas(*state, "Carol</color> disconnected"));
    }
    // When Alpha leaves, Bravo is first made master and still has to be sent out of the room, so
    // the log line, the box and scene 0 are all expected together.
    EXPECT_TRUE(Logged(bravoEnd, "[GameController] - Master client switched to Bravo"));
    EXPECT_TRUE(BoxShown(bravoEnd, "INFORMATION", "Server owner left the game"));
    EXPECT_EQ(bravoEnd["scene"], 0);
    ExpectNoWaitGaveUp(alphaKicked, "Alpha");
    ExpectNoWaitGaveUp(bravoEnd, "Bravo");
    ExpectNoWaitGaveUp(carolEnd, "Carol");
}

// Returns a copy, so a temporary state may be passed in. With no match the nullptr becomes a json
// null, which callers must test with is_null() before reading fields.
json StationNamed(const json& state, const std::string& name) {
    for (const json& object : state["world"]["objects"])
        if (object["kind"] == "station" && object["name"] == name) return object;
    return nullptr;
}

// The host lights a furnace and keeps its screen open; a player who joins later
// sees the same slots, the fire and the lock, and is refused the furnace.
TEST(RoomPlay, ALateJoinerSeesTheHostsBurningFurnaceAndItsLock) {
    NetTest::ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    // Charcoal is given before the ore, so they lie in inventory slots 0 and 1 for the two drags.
    // The script never closes the furnace screen, and that is what keeps the lock on while the
    // guest looks and tries to open it.
    const Client host("Smith",
                      Lobby("Smith") + "0.7 host Forge\n0.8 wait room 60\n0.9 wait scene 1 60\n"
                                       "3.0 spawn Placement/Furnace -126 14.44 72\n3.2 give Charcoal 1\n"
                                       "3.2 give Iron Ore 3\n3.4 interact -126 14.44 72\n"
                                       "3.6 drag Inventory 0 FurnaceFuel 0\n3.7 drag Inventory 1 FurnaceInput 0\n"
                                       "3.8 wait players 2 60\n7.0 snapshot joined\n",
                      10.0);
    // The join comes at 6.0, well behind the host's last drag at 3.7, so the guest has to be given
    // the furnace's present state rather than see it change. Its interact uses the same
    // coordinates as the host's spawn.
    const Client guest("Guest",
                       Lobby("Guest") + "6.0 join Forge\n6.1 wait room 60\n6.2 wait scene 1 60\n"
                                        "8.5 snapshot seen\n8.6 interact -126 14.44 72\n"
                                        "8.8 snapshot refused\n",
                       9.0);
    auto h = host.Start(server.Port(), NetTest::kAppId);
    auto g = guest.Start(server.Port(), NetTest::kAppId);
    ASSERT_EQ(h.get(), 0);
    ASSERT_EQ(g.get(), 0);

    const json there = StationNamed(host.State("joined"), "Furnace");
    const json seen = StationNamed(guest.State("seen"), "Furnace");
    ASSERT_FALSE(there.is_null());
    ASSERT_FALSE(seen.is_null()) << "the furnace reached the late joiner";
    EXPECT_TRUE(seen["burning"].get<bool>());
    EXPECT_TRUE(seen["used"].get<bool>());
    // The guest's slots are checked against the host's own snapshot, not against fixed amounts.
    for (const char* slot : {"fuel", "input"}) {
        EXPECT_EQ(seen[slot]["item"], there[slot]["item"]) << slot;
        EXPECT_EQ(seen[slot]["amount"], there[slot]["amount"]) << slot;
    }
    // The literal name rules out a pass in which both sides merely agree on an empty slot.
    EXPECT_EQ(seen["input"]["item"], "Iron Ore");
    const json refused = guest.State("refused");
    // A refusal must leave the guest with no screen open as well as with the notice, which has to
    // be the latest one.
    EXPECT_EQ(refused["player"]["screen"], "Closed");
    EXPECT_EQ(refused["notices"].back(), "Furnace is used by another player!");
    ExpectNoWaitGaveUp(host.State(), "Smith");
    ExpectNoWaitGaveUp(guest.State(), "Guest");
}

// A port nobody serves: the lobby waits its 6 s for an account token that cannot come, the connection
// attempt gives up after ENet's 10 s and the lobby shows its failure label.
TEST(RoomPlay, ADeadServerShowsConnectionFailed) {
    // A datagram socket is used because ENet runs over UDP, so the port has to be free there and
    // not in TCP.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Zero initialisation leaves sin_port at 0, which makes bind pick a free port; getsockname
    // then reads back which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // The port is stored in network byte order. Without ntohs, 7777 (0x1E61) would be read as
    // 24862 (0x611E) on a little-endian machine. Closing the socket afterwards leaves the port
    // with no listener.
    const std::uint16_t dead = ntohs(address.sin_port);
    ::close(probe);
    // PlayOnline at 0.4, plus 6 s for the token and 10 s for the connection, ends near 16.4 s. The
    // snapshot at 22.0 leaves over 5 s to spare; longer timeouts would need a later snapshot.
    const Client lonely("Lonely", "0.2 ui AcceptTerms\n0.4 ui PlayOnline\n22.0 snapshot failed\n", 22.5);
    ASSERT_EQ(lonely.Start(dead, "any").get(), 0);
    const json state = lonely.State("failed");
    EXPECT_EQ(state["scene"], 2);
    EXPECT_TRUE(state["lobby"]["connection_failed"].get<bool>()) << state["lobby"];
    // The loading display must have ended too, not just be joined by the failure label.
    EXPECT_FALSE(state["lobby"]["loading"].get<bool>());
}

} // namespace

namespace {

// The world record as the device's store holds it, byte for byte.
std::string WorldRecord(const fs::path& data) {
    sqlite3* db = nullptr;
    std::string text;
    // Opened read-only so that taking the record cannot change or create the store; a missing file
    // gives an empty string.
    if (sqlite3_open_v2((data / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return text;
    // typeof and quote make a change of type visible: a number 4 reads "integer:4" and a text 4
    // reads "text:'4'". Sorting by key makes two results comparable whatever order the rows are
    // stored in.
    sqlite3_exec(
        db,
        "SELECT key || '=' || typeof(value) || ':' || quote(value) FROM prefs "
        "WHERE key LIKE 'OBJ%' OR key = 'WORLD_CHECK' ORDER BY key",
        [](void* out, int, char** row, char**) {
            *static_cast<std::string*>(out) += std::string(row[0] ? row[0] : "") + "\n";
            // A value other than 0 would make SQLite stop after this row.
            return 0;
        },
        &text, nullptr);
    sqlite3_close(db);
    return text;
}

// Matches the name and a ground distance under 0.5, ignoring height, because some pieces are
// spawned at "ground". The two foundations, at (-145, 85) and (-140, 80), are about 7.1 apart and
// cannot be mistaken for each other. Gives a copy, or json null.
json ObjectAt(const json& state, const std::string& name, float x, float z) {
    for (const json& o : state["world"]["objects"])
        if (o["name"] == name &&
            std::hypot(o["position"][0].get<float>() - x, o["position"][2].get<float>() - z) < 0.5f)
            return o;
    return nullptr;
}

// Each device keeps its own world; in a room only the master's is placed and
// written. The guest's box change is the host's to keep; the guest's record is
// untouched by what it saw and did there and by leaving.
TEST(RoomPlay, OnlyTheHostsWorldIsPlacedAndKeptAndTheGuestsRecordIsLeftAsItWas) {
    // Two data folders stand for two devices. They outlive the test, so they are emptied first;
    // otherwise pieces from an earlier execution would be loaded again.
    const fs::path runs = fs::path(EMBERWILD_E2E_DIR) / "room-worlds";
    const fs::path hostData = runs / "host", guestData = runs / "guest";
    fs::remove_all(runs);
    NetTest::ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    // Gives the guest a world of its own before it joins anyone. Playing alone needs no server,
    // hence port 0 below.
    const Client alone("WorldGuestAlone", "0.5 ui PlayAlone\n3.5 spawn Placement/Wooden Foundation -145 ground 85\n",
                       5.0, guestData);
    ASSERT_EQ(alone.Start(0, NetTest::kAppId).get(), 0);
    const std::string guestWorld = WorldRecord(guestData);
    // Makes sure there is a record to protect: without this, two empty strings would satisfy the
    // comparison at the end.
    ASSERT_NE(guestWorld.find("Wooden Foundation"), std::string::npos) << guestWorld;

    // Chat lines keep the two scripts in step: the host destroys its foundation only after "box
    // filled", and the guest takes its snapshot only after "destroyed".
    const Client host("WorldHost",
                      Lobby("Host") + "0.7 host Base\n0.8 wait room 60\n0.9 wait scene 1 60\n"
                                      "3.0 spawn Placement/Storage Box -130 14.44 72\n"
                                      "3.0 spawn Placement/Wooden Foundation -140 ground 80\n"
                                      "3.2 wait players 2 60\n3.3 wait chat box filled 60\n"
                                      "3.4 destroy -140 15 80\n3.6 chat destroyed\n4.0 snapshot end\n",
                      4.5, hostData);
    // The guest moves beside the box before opening it, and presses and releases Inventory to
    // close the screen before announcing that the box is filled.
    const Client guest("WorldGuest",
                       Lobby("Guest") + "0.7 join Base\n0.8 wait room 60\n0.9 wait scene 1 60\n"
                                        "3.0 teleport -130 ground 70\n3.0 give Stone 4\n"
                                        "3.2 interact -130 14.44 72\n3.4 drag Inventory 0 Loot 0\n"
                                        "3.6 button Inventory down\n3.7 button Inventory up\n3.9 chat box filled\n"
                                        "4.0 wait chat destroyed 60\n4.5 snapshot seen\n",
                       5.0, guestData);
    auto h = host.Start(server.Port(), NetTest::kAppId);
    auto g = guest.Start(server.Port(), NetTest::kAppId);
    ASSERT_EQ(g.get(), 0);
    ASSERT_EQ(h.get(), 0);
    ExpectNoWaitGaveUp(host.State(), "Host");
    ExpectNoWaitGaveUp(guest.State(), "Guest");

    const json seen = guest.State("seen");
    // The guest reports that it is not the master instead of reporting a loaded or absent record.
    EXPECT_EQ(seen["save"]["world_record"], "not_master");
    EXPECT_TRUE(ObjectAt(seen, "Wooden Foundation", -145, 85).is_null()) << "the guest's own world stayed home";
    EXPECT_TRUE(ObjectAt(seen, "Wooden Foundation", -140, 80).is_null()) << "the guest saw the destruction";
    ASSERT_FALSE(ObjectAt(seen, "Storage Box", -130, 72).is_null());
    EXPECT_TRUE(ObjectAt(host.State("end"), "Wooden Foundation", -145, 85).is_null()) << "the guest added no piece";
    // Read only after the guest's process has ended, so a write made while quitting would be
    // caught as well.
    EXPECT_EQ(WorldRecord(guestData), guestWorld) << "the guest's record is its own";

    // A new process on the host's folder can know the box only from the disk, so this checks what
    // was stored and not what the host held in memory.
    const Client again("WorldHostAlone", "0.5 ui PlayAlone\n4 snapshot loaded\n", 4.5, hostData);
    ASSERT_EQ(again.Start(0, NetTest::kAppId).get(), 0);
    const json loaded = again.State("loaded");
    EXPECT_EQ(loaded["save"]["world_record"], "loaded");
    const json box = ObjectAt(loaded, "Storage Box", -130, 72);
    ASSERT_FALSE(box.is_null()) << loaded["world"]["objects"];
    // The size is asserted first because the next lines index the first entry.
    ASSERT_EQ(box["items"].size(), 1u) << box;
    EXPECT_EQ(box["items"][0]["item"], "Stone") << "the guest's change is the host's to keep";
    EXPECT_EQ(box["items"][0]["amount"], 4);
    EXPECT_TRUE(ObjectAt(loaded, "Wooden Foundation", -140, 80).is_null()) << "destroyed for good";
}

} // namespace
