// The server list without a connection: the room rows, the summary, the
// filter, a list that arrives after the drawn one, the host panel's limits,
// the digests and the nickname rules.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/gui/LobbyHostGame.h"
#include "game/multiplayer/gui/LobbyManager.h"
#include "game/multiplayer/gui/LobbyPasswordPanel.h"
#include "game/multiplayer/gui/LobbyRoomEntry.h"

using namespace Engine;

namespace Emberwild::MultiplayerTest {
namespace {

// Each room holds eight. Being private is written twice, in the room's own data and as the "PW"
// lobby property, so that the two agree.
Net::RoomInfo Room(const std::string& name, std::uint8_t players, bool isPrivate = false) {
    Net::RoomInfo room{name, players, 8, isPrivate, {}};
    if (isPrivate) room.lobbyProperties["PW"] = Net::Value(true);
    return room;
}

class Lobby : public ::testing::Test {
protected:
    // Wires by hand the widgets the lobby writes to. The row is a template and stays inactive, so
    // it is not taken for a listed room.
    Lobby() {
        GameObject* object = GameObject::Create("ServerList");
        lobby = object->AddComponent<LobbyManager>();
        lobby->serverListRect = GameObject::Create("Content", &object->transform())->AddComponent<RectTransform>();
        lobby->serversStats = GameObject::Create("Stats", &object->transform())->AddComponent<Text>();
        lobby->noServerFound = GameObject::Create("NoServerFound", &object->transform());
        lobby->loadingIndicator = GameObject::Create("Loading", &object->transform());
        GameObject* row = GameObject::Create("Row", &object->transform());
        row->AddComponent<RectTransform>();
        LobbyRoomEntry* entry = row->AddComponent<LobbyRoomEntry>();
        entry->server = GameObject::Create("Name", &row->transform())->AddComponent<Text>();
        entry->players = GameObject::Create("Players", &row->transform())->AddComponent<Text>();
        row->SetActive(false);
        lobby->serverEntryPrefab = row;
    }
    // Builds one string per row, such as "Den 3/8 private", so that order, occupancy and the
    // private mark are compared at once.
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (const LobbyRoomEntry* row : lobby->Rows())
            names.push_back(row->server->text + " " + row->players->text + (row->isPrivate ? " private" : ""));
        return names;
    }

    // Declared before the loop, so it is destroyed after it and is still there for messages logged
    // while the world shuts down.
    LogCapture log;
    HeadlessLoop loop;
    LobbyManager* lobby = nullptr;
};

TEST_F(Lobby, DrawsEveryRoomWithItsOccupancyAndASummary) {
    lobby->OnRoomListUpdate({Room("Den", 3, true), Room("Camp", 1)});
    EXPECT_EQ(lobby->serversStats->text, "2 servers\n4 players");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Den 3/8 private", "Camp 1/8"}));
    EXPECT_FALSE(lobby->noServerFound->activeSelf());
    EXPECT_FALSE(lobby->loadingIndicator->activeSelf());
    // Two rows make 80, so the content grows by 40 a row.
    EXPECT_FLOAT_EQ(lobby->serverListRect->sizeDelta().y, 80.0f);

    lobby->RefreshServerList(); // not connected: the list goes, a connection is attempted
    lobby->OnRoomListUpdate({});
    EXPECT_EQ(lobby->serversStats->text, "0 servers\n0 players");
    EXPECT_TRUE(RowNames().empty());
    EXPECT_TRUE(lobby->noServerFound->activeSelf());
}

TEST_F(Lobby, FilterMatchesNamesIgnoringCaseAndLeavesTheSummary) {
    lobby->OnRoomListUpdate({Room("Wolf Den", 2), Room("camp", 1), Room("DENTIST", 4)});
    lobby->SearchFilter("den");
    // Matches anywhere in the name: "Wolf Den" has it at the end and "DENTIST" at the start. The
    // summary below still counts all three rooms, 2 + 1 + 4 = 7 players.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Wolf Den 2/8", "DENTIST 4/8"}));
    lobby->SearchFilter("nothing");
    EXPECT_TRUE(RowNames().empty());
    EXPECT_TRUE(lobby->noServerFound->activeSelf());
    // Empty text lifts the filter, and the rows come back from the stored list without a new one
    // arriving.
    lobby->SearchFilter("");
    EXPECT_EQ(RowNames().size(), 3u);
    EXPECT_FALSE(lobby->noServerFound->activeSelf());
    EXPECT_EQ(lobby->serversStats->text, "3 servers\n7 players");
    loop.Step(); // the replaced rows are gone at the frame's end, and only those
    EXPECT_EQ(RowNames().size(), 3u);
}

TEST_F(Lobby, AListArrivingAfterTheDrawnOneWaitsForTheRefresh) {
    lobby->OnRoomListUpdate({Room("Den", 1)});
    // This list is stored but not drawn, because roomListReceived is already set. The rows
    // therefore stay in place until a refresh.
    lobby->OnRoomListUpdate({Room("Den", 2), Room("Camp", 1)});
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Den 1/8"});
    EXPECT_EQ(lobby->serversStats->text, "1 servers\n1 players");
    lobby->roomListReceived = false; // what a refresh does before the next list
    // Hands back the stored list, which proves that the later one was kept and not thrown away.
    lobby->OnRoomListUpdate(lobby->roomsList);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Den 2/8", "Camp 1/8"}));
}

TEST_F(Lobby, HostPanelKeepsTheLimitBetweenTwoAndEight) {
    LobbyHostGame* host = GameObject::Create("Host")->AddComponent<LobbyHostGame>();
    EXPECT_EQ(host->maxPlayers, 4);
    // Starting at 4, two steps reach the lower limit and the other three do nothing. Nine steps up
    // would give 11, but the count stops at 8.
    for (int i = 0; i < 5; ++i) host->LessPlayers();
    EXPECT_EQ(host->maxPlayers, 2);
    for (int i = 0; i < 9; ++i) host->MorePlayers();
    EXPECT_EQ(host->maxPlayers, 8);
}

// "abc" is a standard test input for MD5. For empty text the panel gives an empty string and the
// host no value at all, so hosting can tell "no password" from a digest.
TEST(LobbyDigest, IsTheLowerCaseMd5AndEmptyTextNeverMakesARoomPrivate) {
    EXPECT_EQ(LobbyPasswordPanel::Md5Sum("abc"), "9098b617171e5464c43a69093fed6963");
    EXPECT_EQ(LobbyHostGame::Md5Sum("abc"), std::optional<std::string>("9098b617171e5464c43a69093fed6963"));
    EXPECT_EQ(LobbyPasswordPanel::Md5Sum(""), "");
    EXPECT_EQ(LobbyHostGame::Md5Sum(""), std::nullopt);
}

TEST_F(Lobby, NicknamesAreTrimmedHeldToThreeToTwentyFiveCharactersAndNeverEmpty) {
    // Stored preferences can outlast a run, so the key is removed to keep an old value from
    // passing the checks.
    PlayerPrefs::DeleteKey("nickname");
    lobby->ChangeNickname("  Ash  ");
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Ash");
    lobby->ChangeNickname("ab");
    lobby->ChangeNickname(std::string(26, 'x'));
    std::string trees; // 20 characters the room service would count as 80 bytes
    // Each tree takes four bytes in UTF-8. The name is within 25 characters but 80 bytes long and
    // is refused, so the length in bytes matters as well.
    for (int i = 0; i < 20; ++i) trees += "\U0001F332";
    lobby->ChangeNickname(trees);
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Ash") << "refused names are not stored";
    // Exactly 25 is accepted and 26 was refused, so the upper limit is inclusive.
    lobby->ChangeNickname(std::string(25, 'x'));
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), std::string(25, 'x'));
    // Blank text trims to nothing and gets a generated name, while "ab" is refused and leaves the
    // old one.
    lobby->ChangeNickname("   ");
    const std::string generated = PlayerPrefs::GetString("nickname");
    // "Survivor" has eight letters and the number four digits, since its range starts at 1000 and
    // ends at 9998.
    ASSERT_EQ(generated.size(), 12u);
    EXPECT_EQ(generated.substr(0, 8), "Survivor");
    const int number = std::stoi(generated.substr(8));
    EXPECT_TRUE(number >= 1000 && number <= 9998);
}

} // namespace
} // namespace Emberwild::MultiplayerTest
