// Connection, authentication, lobby and joining, against the real server.
#include <gtest/gtest.h>

#include "ServerProcess.h"
#include "TestClient.h"
#include "net/auth/PasswordDigest.h"
#include "base/auth/MultiplayerToken.h"
#include "base/codec/Base64Url.h"
#include "tests/support/ServerLogLine.h"

#include <sstream>

namespace NetTest {
namespace {

using Net::DisconnectCause;
using Net::JoinError;

// Takes clients through connecting, token checks, the lobby list, joining, kicks and a lost
// connection against a running server. The fixture gives each of its tests a new server with
// default settings, and the test without authentication starts its own. Requests such as JoinRoom
// only begin an exchange; the answer appears in TestClient fields such as rooms, joinError, cause
// and left while the clients are pumped. Each step therefore waits for its result before the next
// one relies on it.
class RoomMatchmaking : public ::testing::Test {
protected:
    ServerProcess server;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that is not there.
    void SetUp() override { ASSERT_TRUE(server.Running()) << "emberwild-server did not start"; }
};

// Returns a pointer into the given list, or null when no room has that name. The pointer is good
// only until the list changes, so look the room up again after pumping.
const Net::RoomInfo* Find(const std::vector<Net::RoomInfo>& rooms, const std::string& name) {
    for (const auto& r : rooms)
        if (r.name == name) return &r;
    return nullptr;
}

TEST_F(RoomMatchmaking, LobbyListsRoomsWithCountsAndShowsOnlyThatARoomIsPrivate) {
    TestClient watcher(server.Port(), "watcher"), host(server.Port(), "host"), guest(server.Port(), "guest");
    const std::vector<TestClient*> all{&watcher, &host, &guest};
    ASSERT_TRUE(ConnectAll(all));
    watcher.client.JoinLobby("EmberwildLobby");
    host.client.JoinLobby("EmberwildLobby");
    // The watcher must be in the lobby before the room exists, so that the test sees the listing
    // arrive as an update. The guest never enters the lobby and joins by name.
    ASSERT_TRUE(PumpUntil(all, [&] { return watcher.client.InLobby() && host.client.InLobby(); }));

    // Clients hand over the digest and not the password, and both the creator and the joiner must
    // present the same one.
    const std::string digest = Net::PasswordDigest::Of("hunter2");
    Net::RoomOptions options;
    options.maxPlayers = 4;
    options.customProperties = {{"PW", Net::Value(digest)}, {"map", Net::Value("forest")}, {"seed", Net::Value(7)}};
    // PW is deliberately among the listed keys and seed is not: the first must appear masked, the
    // second must not appear at all.
    options.lobbyKeys = {"PW", "map"};
    host.client.CreateRoom("Room 123", options);
    ASSERT_TRUE(PumpUntil(all, [&] { return Find(watcher.rooms, "Room 123") != nullptr; }));

    // Points into watcher.rooms, so these checks come before the next pump can replace the list.
    const Net::RoomInfo* listed = Find(watcher.rooms, "Room 123");
    EXPECT_EQ(listed->playerCount, 1);
    EXPECT_EQ(listed->maxPlayers, 4);
    EXPECT_TRUE(listed->isPrivate);
    EXPECT_EQ(listed->lobbyProperties.at("PW"), Net::Value(true)) << "the digest itself must never be listed";
    EXPECT_EQ(listed->lobbyProperties.at("map"), Net::Value("forest"));
    EXPECT_FALSE(listed->lobbyProperties.contains("seed")) << "only the lobby keys are listed";

    guest.client.JoinRoom("Room 123", digest);
    ASSERT_TRUE(PumpUntil(all, [&] {
        // Looked up afresh on each poll, because the list may have been replaced since the last
        // one.
        const auto* r = Find(watcher.rooms, "Room 123");
        return r && r->playerCount == 2;
    }));
    // Inside the room the digest is not shown either.
    EXPECT_EQ(guest.client.Room()->properties.at("PW"), Net::Value(true));
    // A property kept out of the lobby is still visible to members of the room.
    EXPECT_EQ(guest.client.Room()->properties.at("seed"), Net::Value(7));

    guest.client.LeaveRoom();
    host.client.LeaveRoom();
    // The room closes when its last member leaves, and the watcher hears of it without asking.
    ASSERT_TRUE(PumpUntil(all, [&] { return watcher.rooms.empty(); })) << "an empty room leaves the listing";
}

// A room whose properties are too large for the listing must still be listed, without them, and
// must not cost other rooms theirs.
TEST_F(RoomMatchmaking, RoomsWithBulkyLobbyPropertiesDoNotEmptyTheLobbyListOfEveryoneElse) {
    TestClient watcher(server.Port(), "watcher"), small(server.Port(), "small");
    TestClient bulkyA(server.Port(), "bulky-a"), bulkyB(server.Port(), "bulky-b");
    const std::vector<TestClient*> all{&watcher, &small, &bulkyA, &bulkyB};
    ASSERT_TRUE(ConnectAll(all));
    watcher.client.JoinLobby("EmberwildLobby");
    for (TestClient* c : {&small, &bulkyA, &bulkyB}) c->client.JoinLobby("EmberwildLobby");
    ASSERT_TRUE(PumpUntil(all, [&] { return watcher.client.InLobby() && bulkyB.client.InLobby(); }));
    // Each request fits a message; two such listings together do not.
    Net::RoomOptions bulky;
    // Two of these come to 80000 characters of property text, which is more than one listing
    // message can carry.
    bulky.customProperties = {{"map", Net::Value(std::string(40000, 'm'))}};
    bulky.lobbyKeys = {"map"};
    bulkyA.client.CreateRoom("a-bulky", bulky);
    bulkyB.client.CreateRoom("b-bulky", bulky);
    Net::RoomOptions plain;
    plain.customProperties = {{"map", Net::Value("forest")}};
    plain.lobbyKeys = {"map"};
    small.client.CreateRoom("c-small", plain);
    ASSERT_TRUE(PumpUntil(all, [&] { return watcher.rooms.size() == 3; })) << "the list never arrived";
    // The oversized properties are dropped but the room keeps its entry, while the small room's
    // map survives.
    EXPECT_TRUE(Find(watcher.rooms, "a-bulky")->lobbyProperties.empty());
    EXPECT_EQ(Find(watcher.rooms, "c-small")->lobbyProperties.at("map"), Net::Value("forest"));
}

TEST_F(RoomMatchmaking, RoomOfTwoRefusesAThirdPlayer) {
    TestClient a(server.Port(), "a"), b(server.Port(), "b"), c(server.Port(), "c");
    const std::vector<TestClient*> all{&a, &b, &c};
    ASSERT_TRUE(ConnectAll(all));
    ASSERT_TRUE(EnterRoom({&a, &b}, "duo", 2));

    Net::RoomOptions options;
    options.maxPlayers = 2;
    // The name is taken, so join-or-create has to act as a join here. It must report Full and not
    // open a second room called duo.
    c.client.JoinOrCreateRoom("duo", options);
    ASSERT_TRUE(PumpUntil(all, [&] { return c.joinFailed; }));
    EXPECT_EQ(c.joinError, JoinError::Full);
    EXPECT_FALSE(c.client.InRoom());
    // The refused attempt must leave the existing members' player list as it was.
    EXPECT_EQ(a.client.Players().size(), 2u);
}

TEST_F(RoomMatchmaking, PrivateRoomRefusesAWrongDigestEvenThroughJoinOrCreate) {
    TestClient host(server.Port(), "host"), guest(server.Port(), "guest");
    const std::vector<TestClient*> all{&host, &guest};
    ASSERT_TRUE(ConnectAll(all));
    Net::RoomOptions options;
    options.maxPlayers = 4;
    // Setting PW is enough to make the room private. It is not put in lobbyKeys here.
    options.customProperties = {{"PW", Net::Value(Net::PasswordDigest::Of("secret"))}};
    host.client.CreateRoom("vault", options);
    ASSERT_TRUE(PumpUntil(all, [&] { return host.client.InRoom(); }));

    struct Attempt {
        const char* what;
        bool joinOrCreate;
        std::string digest;
    };
    // Both request types are covered because they carry the digest differently: a join passes it
    // as an argument, join-or-create as the PW property of the room it offers.
    const Attempt refused[] = {
        {"join with a wrong digest", false, Net::PasswordDigest::Of("guess")},
        {"join with no digest", false, ""},
        {"join-or-create with a wrong digest", true, Net::PasswordDigest::Of("guess")},
    };
    for (const auto& attempt : refused) {
        SCOPED_TRACE(attempt.what);
        // Without this reset the flag left by the previous attempt would end the wait below at
        // once, before the server had answered.
        guest.joinFailed = false;
        if (attempt.joinOrCreate) {
            // A would-be host offering its own password for an existing name.
            Net::RoomOptions mine = options;
            // The rest of the options equal the host's, so the digest is the only thing the server
            // can object to.
            mine.customProperties["PW"] = Net::Value(attempt.digest);
            guest.client.JoinOrCreateRoom("vault", mine);
        } else
            guest.client.JoinRoom("vault", attempt.digest);
        ASSERT_TRUE(PumpUntil(all, [&] { return guest.joinFailed; }));
        EXPECT_EQ(guest.joinError, JoinError::WrongPassword);
        EXPECT_FALSE(guest.client.InRoom());
    }
    // The right digest must still work on the same connection after three refusals.
    guest.client.JoinRoom("vault", Net::PasswordDigest::Of("secret"));
    ASSERT_TRUE(PumpUntil(all, [&] { return guest.client.InRoom(); }));
    EXPECT_EQ(guest.client.Players().size(), 2u);
}

// Each refused case connects with a new client, since a refusal ends the connection. The last step
// is the counterpart: a proper token must be accepted, or the refusals would prove little.
TEST_F(RoomMatchmaking, BadTokensAreRefusedWithAReasonAndAGoodOneNamesThePlayer) {
    struct Case {
        const char* what;
        std::string token;
        std::string userId;
        const char* reasonPart;
    };
    const std::string good = TokenFor("player-1");
    std::string tampered = good;
    // Swaps one character for another letter: an A becomes B and anything else becomes A, so the
    // token is sure to differ from the good one.
    tampered[2] = tampered[2] == 'A' ? 'B' : 'A';
    // Each row spoils one thing and keeps the rest usable. The forged and other-application tokens
    // have 60 seconds left, so expiry cannot be the cause, while the expired one ran out a second
    // ago.
    const Case cases[] = {
        {"forged signature",
         Base::MultiplayerToken::Issue("player-1", kAppId, std::time(nullptr) + 60, "not-the-secret"), "player-1",
         "not valid"},
        {"tampered payload", tampered, "player-1", ""},
        {"expired", TokenFor("player-1", std::time(nullptr) - 1), "player-1", "expired"},
        {"other application", TokenFor("player-1", std::time(nullptr) + 60, "other-app"), "player-1",
         "another application"},
        {"someone else's token", good, "player-2", "does not match"},
        {"no token", "", "player-1", "no token"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The false argument keeps the helper from supplying a token of its own, so the values set
        // next are the ones sent.
        TestClient client(server.Port(), "p", false);
        client.client.SetAuthValues({Net::AuthType::Custom, c.userId, {{"username", c.userId}, {"token", c.token}}});
        client.client.ConnectUsingSettings();
        // A refused login shows up as a disconnect with a cause, which is why the wait is on cause
        // and not on a join error.
        ASSERT_TRUE(PumpUntil({&client}, [&] { return client.cause != DisconnectCause::None; }));
        EXPECT_EQ(client.cause, DisconnectCause::AuthenticationFailed);
        EXPECT_FALSE(client.client.IsConnected());
        EXPECT_NE(client.reason.find(c.reasonPart), std::string::npos) << client.reason;
    }
    TestClient accepted(server.Port(), "player-1");
    ASSERT_TRUE(ConnectAll({&accepted}));
    EXPECT_EQ(accepted.client.GetAuthValues().userId, "player-1");
}

// A plain TEST, because the fixture's server demands a token and this one must not.
TEST(RoomMatchmakingWithoutAuth, NicknameAloneIsAcceptedWhenAuthenticationIsOff) {
    ServerProcess open("auth_required = false");
    ASSERT_TRUE(open.Running());
    TestClient a(open.Port(), "alice", false), b(open.Port(), "bob", false);
    ASSERT_TRUE(ConnectAll({&a, &b}));
    ASSERT_TRUE(EnterRoom({&a, &b}, "local"));
    // Read from bob's client: alice entered first, so she is listed first and is master, while
    // isLocal marks bob's own entry.
    const auto players = b.client.Players();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].nickname, "alice");
    EXPECT_TRUE(players[0].isMaster);
    EXPECT_EQ(players[1].nickname, "bob");
    EXPECT_TRUE(players[1].isLocal);
    EXPECT_EQ(players[1].actor, b.client.LocalActor());
}

// The kick is the server's to enforce: only the master, never itself, and
// the kicked member is out whether or not its game obeys a kick call.
TEST_F(RoomMatchmaking, OnlyTheMasterKicksAndTheKickedMemberLeaves) {
    TestClient master(server.Port(), "master"), b(server.Port(), "b"), c(server.Port(), "c");
    const std::vector<TestClient*> all{&master, &b, &c};
    ASSERT_TRUE(ConnectAll(all));
    ASSERT_TRUE(EnterRoom(all, "kicks"));
    // Taken while c is in the room, because the kicks address it by this number.
    const Net::ActorNumber cActor = c.client.LocalActor();

    EXPECT_TRUE(b.client.KickPlayer(cActor)); // sent: refusing it is the server's job
    EXPECT_TRUE(master.client.KickPlayer(master.client.LocalActor()));
    // Nothing is supposed to happen, so there is no event to wait for. Half a second gives a wrong
    // kick time to take effect.
    PumpFor(all, 0.5);
    EXPECT_FALSE(c.left) << "a kick from a member who is not master removed someone";
    EXPECT_FALSE(master.left) << "the master kicked itself";
    EXPECT_EQ(master.client.Players().size(), 3u);

    EXPECT_TRUE(master.client.KickPlayer(cActor));
    // Waits for b's player list as well as c's own notice, since the two clients learn of the kick
    // separately.
    ASSERT_TRUE(PumpUntil(all, [&] { return c.left && b.client.Players().size() == 2; }));
    EXPECT_FALSE(c.client.InRoom());
    EXPECT_TRUE(c.client.IsConnected()) << "a kick is a leave, not a disconnection";
    EXPECT_FALSE(b.left);
    EXPECT_EQ(master.client.Players().size(), 2u);
}

TEST_F(RoomMatchmaking, LostConnectionInARoomAlsoReportsLeftRoom) {
    TestClient a(server.Port(), "a");
    ASSERT_TRUE(ConnectAll({&a}));
    ASSERT_TRUE(EnterRoom({&a}, "doomed"));
    // A killed server says no goodbye, so the client has to notice the silence itself. The 10
    // second limit leaves room for ENet's 5 second timeout.
    server.Kill();
    ASSERT_TRUE(PumpUntil(
        {&a}, [&] { return a.left; }, 10.0));
    // The game must get both signals: left for the room, and the cause for the connection.
    EXPECT_EQ(a.cause, DisconnectCause::ConnectionLost);
    EXPECT_FALSE(a.client.InRoom());
    EXPECT_FALSE(a.client.IsConnected());
}

// A host reads who came, went, was kicked or cut off from the server's log:
// one timestamped line per event naming the ids, and never a token.
TEST_F(RoomMatchmaking, ServerLogsEveryRoomEventWithIdsAndNeverAToken) {
    TestClient host(server.Port(), "host"), guest(server.Port(), "guest");
    ASSERT_TRUE(ConnectAll({&host, &guest}));
    ASSERT_TRUE(EnterRoom({&host, &guest}, "logged"));
    const Net::ActorNumber guestActor = guest.client.LocalActor();
    // This is an ordinary RPC named KickRPC, not KickPlayer, so the server relays and logs it but
    // does not remove the guest. The guest leaves by its own request further on.
    host.client.RpcToPlayer(kSceneView, "KickRPC", guestActor);
    host.client.RpcToPlayer(kSceneView, "Note", guestActor, {Net::Value(1)}); // relayed in order, after the kick
    ASSERT_TRUE(PumpUntil({&host, &guest}, [&] { return !guest.rpcs.empty(); }));
    guest.client.LeaveRoom();
    ASSERT_TRUE(PumpUntil({&host, &guest}, [&] { return host.client.Players().size() == 1; }));
    // Connects without a token and is the third client of this server, which is why the log is
    // later searched for client 3.
    TestClient anonymous(server.Port(), "anonymous", false);
    anonymous.client.ConnectUsingSettings();
    ASSERT_TRUE(PumpUntil({&anonymous}, [&] { return anonymous.cause != DisconnectCause::None; }));

    // Read only after the waits above have confirmed the events, so their lines can be expected in
    // it.
    const std::string log = server.ErrorOutput();
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // A single line that does not parse, or that belongs to another channel, fails the test,
        // so the format holds for the whole output and not just for the events searched for.
        const auto parsed = Testing::ParseServerLogLine(line);
        ASSERT_TRUE(parsed) << line;
        EXPECT_EQ(parsed->channel, "rooms") << line;
    }
    // The host opened the room and so has actor number 1. The guest's number is taken from its
    // client, because it recurs in the join, kick and leave lines.
    for (const std::string& event :
         {std::string("created room 'logged' for 8 players"), std::string("joined room 'logged' as actor 1"),
          ", guest, player guest) joined room 'logged' as actor " + std::to_string(guestActor),
          "in room 'logged' sent 'KickRPC' to actor " + std::to_string(guestActor),
          ", guest, player guest) left room 'logged' (actor " + std::to_string(guestActor) + ")",
          std::string("Info rooms: welcomed client"), std::string("Warning rooms: cut off client 3")}) {
        EXPECT_NE(log.find(event), std::string::npos) << event << "\n" << log;
    }
    // Each prefix is nine bytes, which Base64 turns into exactly twelve characters with no
    // padding. The encoding of a longer text with that beginning starts with the same twelve, so
    // the search finds a token without knowing its expiry or signature.
    for (const std::string& secret :
         {Base::Base64Url::Encode("guest|emb"), Base::Base64Url::Encode("host|embe"), std::string(kSecret)})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

} // namespace
} // namespace NetTest
