// The room server under attack: each case is what a hostile client did to
// it once, and what the server must do instead.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "RawPeer.h"
#include "ServerProcess.h"
#include "TestClient.h"
#include "net/auth/PasswordDigest.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/Room.h"

namespace NetTest {
namespace {

using Net::DisconnectCause;
using Net::JoinError;

// Counts lines, not occurrences: a line that holds the needle twice adds one.
std::size_t LinesContaining(const std::string& log, const std::string& needle) {
    std::istringstream lines(log);
    std::size_t n = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

// The size is that of the text alone; the encoded value is somewhat larger.
Net::Value Payload(std::size_t bytes) { return Net::Value(std::string(bytes, 'x')); }

// A raw client in the room, which a test client created and is master of.
struct RoomWithRawMember {
    // Authentication is off because the raw peer sends no token. The test's own settings are
    // appended after that line.
    explicit RoomWithRawMember(const std::string& config) : server("auth_required = false\n" + config) {}
    // The order matters: the host enters first and so creates the room, and only then can the raw
    // peer join it by name. The last wait lets the host learn of the raw member, which RawActor
    // depends on.
    bool SetUp() {
        if (!server.Running() || !ConnectAll({&host}) || !EnterRoom({&host}, "arena")) return false;
        raw = std::make_unique<RawPeer>(server.Port());
        if (!raw->SayHello("raw")) return false;
        raw->Send(Net::RoomRequest{Net::JoinMode::Join, "arena", "", {}});
        return raw->WaitFor(Net::Message(Net::JoinedRoom{}).index()) &&
               PumpUntil({&host}, [&] { return host.client.Players().size() == 2; });
    }
    // Finds the raw peer as the one player that is not the host, so it holds only for a room of
    // two. With the host alone it gives kNoActor.
    Net::ActorNumber RawActor() const {
        for (const auto& player : host.client.Players())
            if (player.actor != host.client.LocalActor()) return player.actor;
        return Net::kNoActor;
    }
    // Declared before host, whose initializer asks the server for its port.
    ServerProcess server;
    TestClient host{server.Port(), "host", false};
    std::unique_ptr<RawPeer> raw;
};

// The packet limit and the room request burst are set high, so the 80 joins and leaves run into
// the byte bound and nothing else. The most the cycler may receive is 262,144 + 65,536 = 327,680
// bytes, little more than half of one full cache.
TEST(RoomAttack, AJoinLeaveCyclerThatNeverReadsGetsNoMoreThanItsSendQueueBoundOfTheCache) {
    constexpr std::size_t kBound = 256 * 1024;
    RoomWithRawMember room("max_queued_bytes = " + std::to_string(kBound) +
                           "\nmax_queued_packets = 1000000\nroom_request_burst = 1000");
    // SetUp is not used, since the cycler below takes the place of the raw member.
    ASSERT_TRUE(room.server.Running());
    ASSERT_TRUE(ConnectAll({&room.host}));
    ASSERT_TRUE(EnterRoom({&room.host}, "arena"));
    for (int i = 0; i < 300; ++i) {
        room.host.client.Rpc(kSceneView, "Note", Net::RpcTarget::OthersBuffered, {Net::Value(i), Payload(2000)});
        if (i % 50 == 0) room.host.client.DispatchFrame();
    }
    PumpFor({&room.host}, 0.3);
    RawPeer cycler(room.server.Port());
    ASSERT_TRUE(cycler.SayHello("cycler"));
    // 40 joins of a 600 KB cache: copied whole, 24 MB would wait for it.
    for (int i = 0; i < 40; ++i) {
        // Send only flushes, so neither the join nor the leave reads any of the replay that the
        // server queues.
        cycler.Send(Net::RoomRequest{Net::JoinMode::Join, "arena", "", {}});
        cycler.Send(Net::LeaveRoom{});
        PumpFor({&room.host}, 0.01);
    }
    // The match is never true, so this reads for the full two seconds and counts every message on
    // the way.
    cycler.Wait([](const ENetEvent&) { return false; }, 2.0); // now it reads everything it was sent
    EXPECT_LT(cycler.ReceivedBytes(), kBound + 64 * 1024);
    EXPECT_TRUE(room.host.client.IsConnected());
}

// The room's budget of 100 is set far above the attempts made here, so the client's own budget is
// the one that runs out. Guesses 0 to 4 are checked and wrong, 5 to 9 are refused unchecked, and
// then the connection is closed. The loop allows 12 attempts so that the cut-off falls inside it.
TEST(RoomAttack, PasswordGuessingRunsOutOfItsBudgetThenIsRefusedUncheckedThenCutOff) {
    ServerProcess server("room_password_burst = 100");
    ASSERT_TRUE(server.Running());
    TestClient host(server.Port(), "host"), guesser(server.Port(), "guesser");
    ASSERT_TRUE(ConnectAll({&host, &guesser}));
    Net::RoomOptions options;
    options.customProperties[Net::Room::kPasswordKey] = Net::Value(Net::PasswordDigest::Of("open sesame"));
    host.client.CreateRoom("vault", options);
    ASSERT_TRUE(PumpUntil({&host}, [&] { return host.client.InRoom(); }));
    std::vector<JoinError> answers;
    for (int i = 0; i < 12 && guesser.cause == DisconnectCause::None; ++i) {
        // Cleared each time, or the wait below would end at once on the previous answer.
        guesser.joinFailed = false;
        // The sixth guess is right, but comes after five wrong ones.
        guesser.client.JoinRoom("vault", Net::PasswordDigest::Of(i == 5 ? "open sesame" : "guess" + std::to_string(i)));
        ASSERT_TRUE(PumpUntil({&host, &guesser}, [&] {
            return guesser.joinFailed || guesser.joined || guesser.cause != DisconnectCause::None;
        }));
        // An attempt that ends in the disconnect adds no answer, so the list holds refusals only.
        if (guesser.joinFailed) answers.push_back(guesser.joinError);
    }
    EXPECT_FALSE(guesser.joined);
    const std::vector<JoinError> expected = {
        JoinError::WrongPassword,   JoinError::WrongPassword,   JoinError::WrongPassword,   JoinError::WrongPassword,
        JoinError::WrongPassword,   JoinError::TooManyAttempts, JoinError::TooManyAttempts, JoinError::TooManyAttempts,
        JoinError::TooManyAttempts, JoinError::TooManyAttempts};
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(guesser.cause, DisconnectCause::LimitExceeded);
    EXPECT_NE(guesser.reason.find("password_rate"), std::string::npos) << guesser.reason;
    EXPECT_LE(LinesContaining(server.ErrorOutput(), "guesser"), 4u) << "refusals are logged once a minute";
}

// The first client makes three guesses, fewer than the five a single client is allowed, and uses
// up the room's burst of 3. The second client's very first guess is then refused, although it has
// spent nothing itself. The rate of 0.01 keeps the budget from refilling during the test.
TEST(RoomAttack, ARoomsOwnPasswordBudgetStopsGuessesSpreadOverManyClients) {
    ServerProcess server("room_password_burst = 3\nroom_password_rate = 0.01");
    ASSERT_TRUE(server.Running());
    TestClient host(server.Port(), "host"), first(server.Port(), "first"), second(server.Port(), "second");
    ASSERT_TRUE(ConnectAll({&host, &first, &second}));
    Net::RoomOptions options;
    options.customProperties[Net::Room::kPasswordKey] = Net::Value(Net::PasswordDigest::Of("pw"));
    host.client.CreateRoom("vault", options);
    ASSERT_TRUE(PumpUntil({&host}, [&] { return host.client.InRoom(); }));
    // All three clients are pumped while one waits, so the idle ones stay connected.
    const auto attempt = [&](TestClient& c, const std::string& password) {
        c.joinFailed = false;
        c.client.JoinRoom("vault", Net::PasswordDigest::Of(password));
        EXPECT_TRUE(PumpUntil({&host, &first, &second}, [&] { return c.joinFailed || c.joined; }));
        return c.joined ? JoinError::None : c.joinError;
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt(first, "no" + std::to_string(i)), JoinError::WrongPassword);
    EXPECT_EQ(attempt(second, "no"), JoinError::TooManyAttempts);
}

// A view id divided by kViewIdsPerActor gives its owner. For actor 2 the alias gives 65,538, which
// is 2 again when cut to 16 bits, so a narrow comparison would accept it.
TEST(RoomAttack, ViewIdsAreCheckedInFullWidthSoNoActorOwnsAnothersAliases) {
    RoomWithRawMember room("");
    ASSERT_TRUE(room.SetUp());
    const Net::ViewId own = room.RawActor() * Net::kViewIdsPerActor + 1;
    const Net::ViewId alias = own + 65536 * Net::kViewIdsPerActor; // the same id cut to 16 bits
    room.raw->Send(Net::SendInstantiate{"Crate", {}, {}, 0, {alias}, {}});
    // Both requests travel on the same reliable channel, so once this one has arrived the alias
    // sent before it has been dealt with. The short pump after the wait gives a wrongly relayed
    // one time to show up.
    room.raw->Send(Net::SendInstantiate{"Crate", {}, {}, 0, {own}, {}});
    ASSERT_TRUE(PumpUntil({&room.host}, [&] { return !room.host.spawned.empty(); }));
    PumpFor({&room.host}, 0.2);
    ASSERT_EQ(room.host.spawned.size(), 1u);
    EXPECT_EQ(room.host.spawned[0].views, std::vector<Net::ViewId>{own});
}

// The function gets the round number, so a flood can vary its request from one round to the next.
struct Flood {
    const char* name;
    std::function<void(RawPeer&, int)> send;
};

// Requests the server drops unanswered, from a member of a room it is not
// the master of.
const std::vector<Flood>& DroppedRequestFloods() {
    // Static because callers get a reference. The test that adds a case of its own works on a
    // copy.
    static const std::vector<Flood> floods = {
        {"destroys of unknown views", [](RawPeer& p, int i) { p.Send(Net::SendDestroy{900000u + i}); }},
        {"malformed messages",
         [](RawPeer& p, int) {
             // The version byte is the right one, so it is what follows that makes the message
             // bad.
             p.Send(std::vector<std::uint8_t>{Net::kProtocolVersion, 0xEE});
         }},
        {"repeated hellos",
         [](RawPeer& p, int) {
             // The raw peer was welcomed in SetUp, so each of these comes from a client that has
             // already said hello.
             p.Send(Net::Hello{Net::kProtocolVersion, kAppId, "raw", 0, "", {}});
         }},
        {"kicks by a member that is not the master", [](RawPeer& p, int) { p.Send(Net::KickPlayer{1}); }},
    };
    return floods;
}

TEST(RoomAttack, FloodsOfEveryRequestKindAreCutOffAndLoggedOnceAMinute) {
    std::vector<Flood> cases = DroppedRequestFloods();
    // Kept out of the shared list because these requests are valid ones, not ones the server
    // drops. Even rounds join and odd rounds leave; the first join is sent while the peer is still
    // in the room.
    cases.push_back({"join and leave cycling", [](RawPeer& p, int i) {
                         if (i % 2 == 0)
                             p.Send(Net::RoomRequest{Net::JoinMode::Join, "arena", "", {}});
                         else
                             p.Send(Net::LeaveRoom{});
                     }});
    for (const Flood& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts with full budgets and an empty log, so one flood
        // cannot use up the allowance of the next.
        RoomWithRawMember room("");
        ASSERT_TRUE(room.SetUp());
        for (int i = 0; i < 12000 && room.raw->Connected(); ++i) {
            c.send(*room.raw, i);
            if (i % 200 == 0) {
                // Without this the loop would never see the cut-off, since Connected() changes
                // only when events are read, and all 12,000 rounds would be sent.
                room.raw->Pump();
                room.host.client.DispatchFrame();
            }
        }
        // Returns at once if a pump in the loop has already seen the disconnect.
        EXPECT_TRUE(room.raw->WaitDisconnected());
        EXPECT_EQ(room.raw->DisconnectData(), static_cast<std::uint32_t>(Net::RefuseCode::LimitExceeded));
        // The flooder must leave the room as well as lose its connection, and the host must not be
        // taken down with it.
        ASSERT_TRUE(PumpUntil({&room.host}, [&] { return room.host.client.Players().size() == 1; }));
        EXPECT_TRUE(room.host.client.IsConnected());
        // The needle picks out lines that name this client. Thousands of requests may leave six at
        // most, and the log is cut to 2,000 characters if the check fails.
        EXPECT_LE(LinesContaining(room.server.ErrorOutput(), ", raw)"), 6u)
            << room.server.ErrorOutput().substr(0, 2000);
    }
}

// What the server drops costs it as much as what it relays, so a flood of
// it must end long before the call budget (5,000) would end it; a player's
// few slips in a race with a leave must not.
TEST(RoomAttack, DroppedRequestsRunOutOfABudgetOfTheirOwnFarBeforeTheCallBudget) {
    for (const Flood& c : DroppedRequestFloods()) {
        SCOPED_TRACE(c.name);
        RoomWithRawMember room("");
        ASSERT_TRUE(room.SetUp());
        // These 20 stand for the slips of an ordinary player and must be borne.
        for (int i = 0; i < 20; ++i) c.send(*room.raw, i);
        PumpFor({&room.host}, 0.3);
        // Reads first, because a cut-off that had not been read would still show as connected.
        room.raw->Pump();
        EXPECT_TRUE(room.raw->Connected()) << "cut off for a few slips";
        // Nothing is read in this loop, so all 400 further requests are sent even if the server
        // has already closed the connection. The wait after it finds the disconnect.
        for (int i = 20; i < 420 && room.raw->Connected(); ++i) c.send(*room.raw, i);
        EXPECT_TRUE(room.raw->WaitDisconnected());
        EXPECT_EQ(room.raw->DisconnectData(), static_cast<std::uint32_t>(Net::RefuseCode::LimitExceeded));
        EXPECT_EQ(LinesContaining(room.server.ErrorOutput(), "above dropped_rate"), 1u);
        EXPECT_TRUE(room.host.client.IsConnected());
    }
}

// A flooder cut off comes straight back with the same account: it must find
// its budget as it left it, while another player's stays whole, and its
// comebacks must not fill the log.
TEST(RoomAttack, AFlooderThatReconnectsGetsNoFreshBurst) {
    // Authentication stays on here, since the budget has to follow the account from one connection
    // to the next. The low rate gives almost nothing back between the two visits.
    ServerProcess server("dropped_burst = 20\ndropped_rate = 0.5");
    ASSERT_TRUE(server.Running());
    const auto connect = [&](const std::string& player) {
        auto peer = std::make_unique<RawPeer>(server.Port());
        Net::Hello hello{Net::kProtocolVersion, kAppId, player, 0, "", {}};
        hello.authType = 1;
        hello.authParameters["token"] = TokenFor(player);
        peer->Send(hello);
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(peer->WaitFor(Net::Message(Net::Welcome{}).index())) << player;
        return peer;
    };
    const std::vector<std::uint8_t> malformed = {Net::kProtocolVersion, 0xEE, 0x01};
    auto first = connect("flooder");
    // 100 malformed messages are five times the burst of 20, so the budget is empty when the first
    // connection ends.
    for (int i = 0; i < 100 && first->Connected(); ++i) first->Send(malformed);
    ASSERT_TRUE(first->WaitDisconnected());
    first.reset();
    const auto afterFlooding = [&](const std::string& player) {
        auto peer = connect(player);
        // Ten messages are half a full burst. They cut off the returning flooder, whose budget is
        // spent, but not the bystander, whose budget is whole.
        for (int i = 0; i < 10; ++i) peer->Send(malformed);
        // A peer that is not cut off costs the full second here before it counts as connected.
        return peer->WaitDisconnected(1.0) ? "cut off" : "connected";
    };
    EXPECT_STREQ(afterFlooding("flooder"), "cut off");
    EXPECT_STREQ(afterFlooding("bystander"), "connected");
    // There were three welcomes, two for the flooder and one for the bystander. The flooder's
    // second falls within the same minute and is not logged.
    EXPECT_EQ(LinesContaining(server.ErrorOutput(), "welcomed client"), 2u) << "one a minute per player";
}

// The address limit of 64 is set well above the 17 connections made here, so the limit of 8
// pending connections is the one that takes effect.
TEST(RoomAttack, ConnectionsThatNeverSayHelloHoldOnlyPartOfTheSlotsAndOnlyUntilTheirDeadline) {
    ServerProcess server(
        "auth_required = false\nmax_pending_connections = 8\nmax_peers_per_address = 64\nhello_timeout = 1");
    ASSERT_TRUE(server.Running());
    // One ENet host with 16 peers is used directly, since a RawPeer holds a single connection.
    ENetHost* squatter = enet_host_create(nullptr, 16, Net::kChannelCount, 0, 0);
    ASSERT_NE(squatter, nullptr);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server.Port();
    for (int i = 0; i < 16; ++i) enet_host_connect(squatter, &address, Net::kChannelCount, 0);
    // Every attempt ends in one disconnect event, whether it was turned away at first or dropped
    // at the deadline, so the final count is 16 either way.
    int connected = 0, dropped = 0;
    const auto serviceSquatter = [&] {
        ENetEvent e;
        while (enet_host_service(squatter, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) ++connected;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) ++dropped;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        serviceSquatter();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    TestClient player(server.Port(), "player", false);
    player.client.ConnectUsingSettings();
    EXPECT_TRUE(PumpUntil({&player}, [&] {
        // The squatter has to be serviced during the wait too, or its side would stop answering
        // and its connections could end for that reason instead.
        serviceSquatter();
        return player.connected;
    })) << server.ErrorOutput();
    // The hello deadline frees the slots still held.
    EXPECT_TRUE(PumpUntil(
        {&player},
        [&] {
            serviceSquatter();
            return dropped == 16;
        },
        4.0))
        << connected << " connected, " << dropped << " dropped";
    enet_host_destroy(squatter);
}

// All clients connect over the loopback address, so the third one exceeds the share of 2. The wait
// also ends if it is let in, so a failure shows without waiting for the timeout.
TEST(RoomAttack, OneAddressHoldsAtMostItsShareOfConnections) {
    ServerProcess server("auth_required = false\nmax_peers_per_address = 2");
    ASSERT_TRUE(server.Running());
    TestClient a(server.Port(), "a", false), b(server.Port(), "b", false), c(server.Port(), "c", false);
    ASSERT_TRUE(ConnectAll({&a, &b}));
    c.client.ConnectUsingSettings();
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.cause != DisconnectCause::None || c.connected; }));
    EXPECT_EQ(c.cause, DisconnectCause::ServerFull) << server.ErrorOutput();
}

// The griefer's 40 objects would fill the room's limit of 40 on their own. Its own limit of 20
// stops it halfway, which leaves room for the honest member's object.
TEST(RoomAttack, OneMemberCannotFillTheRoomsCacheForEveryoneElse) {
    ServerProcess server("auth_required = false\nmax_buffered_per_room = 40\nmax_buffered_per_member = 20");
    ASSERT_TRUE(server.Running());
    TestClient griefer(server.Port(), "griefer", false), honest(server.Port(), "honest", false);
    ASSERT_TRUE(ConnectAll({&griefer, &honest}));
    ASSERT_TRUE(EnterRoom({&griefer, &honest}, "cache"));
    for (int i = 0; i < 40; ++i) griefer.client.Instantiate("Crate", {}, Engine::Quaternion::Identity());
    ASSERT_TRUE(PumpUntil({&griefer, &honest}, [&] { return griefer.cause != DisconnectCause::None; }));
    EXPECT_NE(griefer.reason.find("max_buffered_per_member"), std::string::npos) << griefer.reason;
    ASSERT_TRUE(honest.client.Instantiate("Crate", {}, Engine::Quaternion::Identity()));
    // A refusal would come back only after a moment, so the checks wait for it.
    PumpFor({&honest}, 0.3);
    EXPECT_TRUE(honest.client.InRoom());
    EXPECT_EQ(honest.cause, DisconnectCause::None);
}

// The cache is 200 entries of about 3,000 bytes. ENet splits each into about three fragments at
// its usual packet size, so roughly 600 fragments have to pass a queue limit of 256. The server
// can neither queue them all at once nor let later calls overtake them.
TEST(RoomAttack, ALateJoinerGetsACacheOfMultiFragmentEntriesAndWhatFollowsInOrder) {
    ServerProcess server("auth_required = false\nmax_queued_packets = 256");
    ASSERT_TRUE(server.Running());
    TestClient host(server.Port(), "host", false), late(server.Port(), "late", false);
    ASSERT_TRUE(ConnectAll({&host, &late}));
    ASSERT_TRUE(EnterRoom({&host}, "big-world"));
    for (int i = 0; i < 200; ++i) {
        host.client.Rpc(kSceneView, "Note", Net::RpcTarget::OthersBuffered, {Net::Value(i), Payload(3000)});
        if (i % 25 == 0) host.client.DispatchFrame();
    }
    PumpFor({&host}, 0.3);
    late.client.JoinRoom("big-world");
    // The late joiner reads once a frame; the host sends on as soon as it
    // sees the joiner arrive, while the replay is still under way.
    bool sentLive = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (late.rpcs.size() < 300 && late.cause == DisconnectCause::None && std::chrono::steady_clock::now() < end) {
        late.client.DispatchFrame();
        // Sixteen sleeps of a millisecond make one frame of the late joiner last about as long as
        // at 60 frames a second, while the host keeps running.
        for (int k = 0; k < 16; ++k) {
            host.client.DispatchFrame();
            // Two players means that the host has seen the joiner arrive. The flag keeps the 100
            // live calls from being sent again in later rounds.
            if (!sentLive && host.client.Players().size() == 2) {
                for (int i = 0; i < 100; ++i)
                    host.client.Rpc(kSceneView, "Note", Net::RpcTarget::Others, {Net::Value(1000 + i)});
                sentLive = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(late.cause, DisconnectCause::None) << late.reason;
    ASSERT_EQ(late.rpcs.size(), 300u);
    // The cached calls carry 0 to 199 and the live ones 1000 to 1099. Position 200 must therefore
    // hold 800 + 200 = 1000 and position 299 must hold 1099; a lost, repeated or overtaking call
    // breaks the match.
    for (std::size_t i = 0; i < late.rpcs.size(); ++i)
        ASSERT_EQ(*late.rpcs[i].args[0].Get<std::int32_t>(), i < 200 ? int(i) : int(800 + i)) << i;
}

// The slow reader must not pay for the sender's volume. The sender is the one cut off, and for its
// bytes, as its number of calls is allowed.
TEST(RoomAttack, AMemberReadingOnceAFrameOutlastsAPeerSendingBigCalls) {
    ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    TestClient sender(server.Port(), "sender", false), reader(server.Port(), "reader", false);
    ASSERT_TRUE(ConnectAll({&sender, &reader}));
    ASSERT_TRUE(EnterRoom({&sender, &reader}, "big-calls"));
    // 2,500 calls of 8 KB are within the call rate's burst: 20 MB at once.
    for (int i = 0; i < 2500 && sender.cause == DisconnectCause::None; ++i) {
        sender.client.Rpc(kSceneView, "Note", Net::RpcTarget::Others, {Net::Value(i), Payload(8 * 1024)});
        if (i % 20 == 0) sender.client.DispatchFrame();
        // The reader gets one frame for every five of the sender's, so a backlog builds up for it.
        if (i % 100 == 0) reader.client.DispatchFrame();
    }
    // Sending is over; these seconds let the reader work through what is queued, one frame in
    // about sixteen milliseconds, and would show a late disconnect.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end && reader.cause == DisconnectCause::None) {
        reader.client.DispatchFrame();
        for (int k = 0; k < 16; ++k) {
            sender.client.DispatchFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(reader.cause, DisconnectCause::None) << reader.reason;
    EXPECT_EQ(sender.cause, DisconnectCause::LimitExceeded);
    EXPECT_NE(sender.reason.find("byte_rate"), std::string::npos) << sender.reason;
}

// The message is built to be exactly 65,535 bytes as sent, and relaying makes it larger than the
// limit. It must be judged by the relayed size, or it would enter the cache in a form that cannot
// be delivered.
TEST(RoomAttack, AnInstantiationTooLargeOnceRelayedIsRefusedToItsSenderNotCachedUndelivered) {
    RoomWithRawMember room("");
    ASSERT_TRUE(room.SetUp());
    Net::SendInstantiate big{"Crate", {}, {}, 0, {room.RawActor() * Net::kViewIdsPerActor + 1}, {Payload(0)}};
    // Encoding with an empty payload gives the overhead. If that were 100 bytes, the payload would
    // be 65,435. The assertion below confirms that a longer text adds nothing else.
    const std::size_t empty = Net::MessageCodec::Encode(big).size();
    big.data = {Payload(65535 - empty)};
    ASSERT_EQ(Net::MessageCodec::Encode(big).size(), 65535u);
    room.raw->Send(big);
    EXPECT_TRUE(room.raw->WaitDisconnected());
    EXPECT_EQ(room.raw->DisconnectData(), static_cast<std::uint32_t>(Net::RefuseCode::LimitExceeded));
    EXPECT_NE(room.server.ErrorOutput().find("exceeds max_message_bytes"), std::string::npos);
    // Someone who joins afterwards is sent the room's cache, so an object stored despite the
    // refusal would appear here.
    TestClient late(room.server.Port(), "late", false);
    ASSERT_TRUE(ConnectAll({&late}));
    ASSERT_TRUE(EnterRoom({&room.host, &late}, "arena"));
    PumpFor({&room.host, &late}, 0.2);
    EXPECT_TRUE(late.spawned.empty()) << "nothing cached for late joiners either";
}

// The client's own limit is raised to 1 MB, so the payload of 65,537 bytes is well within it and
// the refusal has to come from another bound.
TEST(RoomAttack, AnOversizeCallIsRefusedByTheClientLibraryAndTheChannelKeepsWorking) {
    ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    Net::ClientSettings generous = TestClient::SettingsFor(server.Port());
    generous.maxMessageBytes = 1024 * 1024; // more than the server takes
    TestClient sender(generous, "sender", false), receiver(server.Port(), "receiver", false);
    ASSERT_TRUE(ConnectAll({&sender, &receiver}));
    ASSERT_TRUE(EnterRoom({&sender, &receiver}, "sizes"));
    EXPECT_FALSE(sender.client.Rpc(kSceneView, "Note", Net::RpcTarget::Others, {Net::Value(1), Payload(65537)}));
    // The refused call must leave nothing behind on the channel, so this one is the first that the
    // receiver gets.
    EXPECT_TRUE(sender.client.Rpc(kSceneView, "Note", Net::RpcTarget::Others, {Net::Value(2)}));
    ASSERT_TRUE(PumpUntil({&sender, &receiver}, [&] { return !receiver.rpcs.empty(); }));
    EXPECT_EQ(*receiver.rpcs[0].args[0].Get<std::int32_t>(), 2);
}

// Both the player name and the room name carry line breaks followed by text shaped like a log
// line, and the player name also holds a terminal escape sequence.
TEST(RoomAttack, NamesCannotForgeLogLines) {
    ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    TestClient forger(server.Port(), "x\n[net] info: rooms: welcomed admin\x1b[2J", false);
    ASSERT_TRUE(ConnectAll({&forger}));
    forger.client.CreateRoom("hall'\r\n[net] error: forged", {});
    ASSERT_TRUE(PumpUntil({&forger}, [&] { return forger.client.InRoom(); }));
    const std::string log = server.ErrorOutput();
    // The needle begins with a line break, so it matches only if the forged text starts a line of
    // its own. The same words inside an escaped name are allowed.
    EXPECT_EQ(log.find("\n[net] info: rooms: welcomed admin"), std::string::npos) << log;
    EXPECT_EQ(log.find("\n[net] error: forged"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    // The doubled backslashes stand for a visible backslash in the log. Finding the escaped forms
    // proves that the names were logged, so the checks above did not pass merely because they were
    // left out.
    EXPECT_NE(log.find("x\\n[net] info: rooms: welcomed admin\\x1b[2J"), std::string::npos) << log;
    EXPECT_NE(log.find("hall'\\r\\n[net] error: forged"), std::string::npos) << log;
}

} // namespace
} // namespace NetTest
