// The server's limits and its handling of hostile input.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "RawPeer.h"
#include "ServerProcess.h"
#include "TestClient.h"
#include "net/protocol/MessageCodec.h"

namespace NetTest {
namespace {

using Net::DisconnectCause;

// Starts a fresh server process for each scenario, in several of them with its limits set low by
// config text, then pushes it past a limit or sends it input that a proper client would not.
// TestClient plays the ordinary members, while RawPeer and a bare UDP socket carry hand-made
// traffic. Connecting and entering a room come first, then the offence, then a pumped wait for the
// outcome. A client that breaks a limit must end with LimitExceeded and a reason naming the
// setting, while the others keep their connection and their room.
TEST(RoomLimits, ClientFloodingRpcsIsCutOffWithAReasonAndTheRoomCarriesOn) {
    ServerProcess server("rpc_rate = 20\nrpc_burst = 40");
    ASSERT_TRUE(server.Running());
    TestClient flooder(server.Port(), "flooder"), calm(server.Port(), "calm");
    const std::vector<TestClient*> all{&flooder, &calm};
    ASSERT_TRUE(ConnectAll(all));
    ASSERT_TRUE(EnterRoom(all, "flood"));
    // The loop runs without pumping, so 200 calls are issued almost at once against a burst of 40.
    for (int i = 0; i < 200; ++i) flooder.client.Rpc(kSceneView, "Note", Net::RpcTarget::Others, {Net::Value(i)});
    ASSERT_TRUE(PumpUntil(all, [&] { return flooder.cause != DisconnectCause::None; }));
    EXPECT_EQ(flooder.cause, DisconnectCause::LimitExceeded);
    EXPECT_NE(flooder.reason.find("rpc_rate"), std::string::npos) << flooder.reason;
    EXPECT_TRUE(flooder.left);
    // The flooder entered first and was master, so calm being alone and master shows that the
    // server removed the flooder and passed the role on.
    ASSERT_TRUE(PumpUntil(all, [&] { return calm.client.Players().size() == 1; }));
    EXPECT_TRUE(calm.client.IsMasterClient());
    // One above the burst of 40, which leaves room for the single call that a rate of 20 a second
    // would allow again after 50 ms.
    EXPECT_LE(calm.rpcs.size(), 41u) << "nothing past the burst was relayed";
}

// The reason must name rpc_rate for these requests too, although none of them is an RPC. Each case
// gets its own server, so one flood's cut-off cannot affect the next.
TEST(RoomLimits, FloodsOfOtherRelayedOrAnsweredRequestsCountAgainstTheCallRate) {
    struct Case {
        const char* name;
        // The index lets a case vary its request: nicknames run n0, n1, n2 and level numbers 0, 1,
        // 2, while the lobby join repeats the same request.
        std::function<void(Net::NetworkClient&, int)> send;
    };
    const Case cases[] = {
        {"nickname", [](Net::NetworkClient& c, int i) { c.SetNickname("n" + std::to_string(i)); }},
        {"level load", [](Net::NetworkClient& c, int i) { c.LoadLevel(i); }},
        {"lobby join", [](Net::NetworkClient& c, int) { c.JoinLobby("lobby"); }},
    };
    for (const Case& c : cases) {
        ServerProcess server("rpc_rate = 20\nrpc_burst = 40");
        ASSERT_TRUE(server.Running());
        TestClient flooder(server.Port(), "flooder"), calm(server.Port(), "calm");
        const std::vector<TestClient*> all{&flooder, &calm};
        ASSERT_TRUE(ConnectAll(all));
        // The lobby case stays outside a room. The others enter with the flooder first, which
        // makes it master, as LoadLevel requires.
        if (std::string(c.name) != "lobby join") {
            ASSERT_TRUE(EnterRoom(all, "flood"));
        }
        for (int i = 0; i < 200; ++i) c.send(flooder.client, i);
        flooder.client.SetMessageQueueRunning(true); // a level load pauses it
        ASSERT_TRUE(PumpUntil(all, [&] { return flooder.cause != DisconnectCause::None; })) << c.name;
        EXPECT_EQ(flooder.cause, DisconnectCause::LimitExceeded) << c.name;
        EXPECT_NE(flooder.reason.find("rpc_rate"), std::string::npos) << flooder.reason;
        EXPECT_EQ(calm.cause, DisconnectCause::None) << c.name;
    }
}

// The sender is alone in the room, so nobody receives these calls. They still fill the cache,
// because OthersBuffered keeps them for later joiners.
TEST(RoomLimits, BufferedCacheFullCutsOffTheSenderThatOverflowsIt) {
    ServerProcess server("max_buffered_per_room = 5");
    ASSERT_TRUE(server.Running());
    TestClient a(server.Port(), "a");
    ASSERT_TRUE(ConnectAll({&a}));
    ASSERT_TRUE(EnterRoom({&a}, "cache"));
    // Calls 0 to 4 fill the five places and call 5 is the one that overflows.
    for (int i = 0; i < 6; ++i) a.client.Rpc(kSceneView, "Note", Net::RpcTarget::OthersBuffered, {Net::Value(i)});
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.cause != DisconnectCause::None; }));
    EXPECT_EQ(a.cause, DisconnectCause::LimitExceeded);
    EXPECT_NE(a.reason.find("max_buffered_per_room"), std::string::npos) << a.reason;
}

// A room counts against its creator for as long as it is open, even after the creator has left it.
TEST(RoomLimits, RoomsPerClientAreBounded) {
    ServerProcess server("max_rooms_per_client = 1");
    ASSERT_TRUE(server.Running());
    TestClient a(server.Port(), "a"), b(server.Port(), "b");
    ASSERT_TRUE(ConnectAll({&a, &b}));
    ASSERT_TRUE(EnterRoom({&a, &b}, "first"));
    a.client.LeaveRoom(); // the room stays open with b in it
    // Waits for the leave to finish, so the create request is judged by the room cap and not by a
    // still being in a room.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !a.client.InRoom() && a.connected; }));
    a.client.CreateRoom("second", {});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.cause != DisconnectCause::None; }));
    EXPECT_EQ(a.cause, DisconnectCause::LimitExceeded);
    EXPECT_NE(a.reason.find("max_rooms_per_client"), std::string::npos) << a.reason;
}

// The rate and burst are raised to 100000 so that 2000 calls cannot trip the call limit, which
// leaves the queue bound of 32 as the limit under test.
TEST(RoomLimits, PeerThatStopsReadingIsCutOffBeforeItsQueueGrowsWithoutBound) {
    ServerProcess server("auth_required = false\nmax_queued_packets = 32\nrpc_rate = 100000\nrpc_burst = 100000");
    ASSERT_TRUE(server.Running());
    TestClient sender(server.Port(), "sender", false);
    ASSERT_TRUE(ConnectAll({&sender}));
    ASSERT_TRUE(EnterRoom({&sender}, "slow"));
    RawPeer silent(server.Port());
    // The empty token is accepted because this server runs with auth_required = false.
    silent.Send(Net::MessageCodec::Encode(Net::Hello{Net::kProtocolVersion, kAppId, "silent", 0, "", {}}));
    // The default-constructed Welcome serves only to obtain the variant index by which WaitFor
    // recognises the message type.
    ASSERT_TRUE(silent.WaitFor(Net::Message(Net::Welcome{}).index()));
    silent.Send(Net::MessageCodec::Encode(Net::RoomRequest{Net::JoinMode::Join, "slow", "", {}}));
    ASSERT_TRUE(silent.WaitFor(Net::Message(Net::JoinedRoom{}).index()));
    ASSERT_TRUE(PumpUntil({&sender}, [&] { return sender.client.Players().size() == 2; }));
    // From here the silent peer never services its socket, so nothing it is
    // sent is ever acknowledged.
    for (int i = 0; i < 2000 && sender.client.Players().size() == 2; ++i) {
        sender.client.Rpc(kSceneView, "Note", Net::RpcTarget::Others, {Net::Value(i)});
        // Servicing the sender every 50 calls moves its traffic along and lets it learn that the
        // silent peer is gone, which ends the loop early.
        if (i % 50 == 0) sender.client.DispatchFrame();
    }
    // Well inside ENet's own 5 s timeout: the queue bound did it.
    ASSERT_TRUE(PumpUntil(
        {&sender}, [&] { return sender.client.Players().size() == 1; }, 2.0));
    // The sender produced the whole flood, yet the cut-off must fall on the peer whose queue
    // filled up.
    EXPECT_TRUE(sender.client.IsConnected()) << "the sender is not blamed for a slow receiver";
}

// The replay of 400 calls is 25 times the queue bound of 16, so counting it like live traffic
// would cut off a healthy joiner.
TEST(RoomLimits, LateJoinersCacheReplayIsNotMistakenForASlowPeer) {
    ServerProcess server("auth_required = false\nmax_queued_packets = 16");
    ASSERT_TRUE(server.Running());
    TestClient host(server.Port(), "host", false), late(server.Port(), "late", false);
    ASSERT_TRUE(ConnectAll({&host, &late}));
    ASSERT_TRUE(EnterRoom({&host}, "big-world"));
    constexpr int kCached = 400;
    for (int i = 0; i < kCached; ++i) {
        host.client.Rpc(kSceneView, "Note", Net::RpcTarget::OthersBuffered, {Net::Value(i)});
        if (i % 50 == 0) host.client.DispatchFrame();
    }
    // The loop last dispatches at i = 350, so this gives the host time to get the remaining 49
    // calls to the server before the joiner asks for the room.
    PumpFor({&host}, 0.2);
    late.client.JoinRoom("big-world");
    ASSERT_TRUE(PumpUntil({&host, &late}, [&] { return late.rpcs.size() == kCached; }));
    EXPECT_TRUE(late.client.InRoom());
    EXPECT_EQ(late.cause, Net::DisconnectCause::None);
}

TEST(RoomLimits, MalformedMessagesAreDroppedAndTheConnectionStillWorks) {
    ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    RawPeer raw(server.Port());
    // The rows fail at successively later points of decoding: no bytes, the version, the type, a
    // missing field, and a length beyond the end.
    const std::vector<std::vector<std::uint8_t>> garbage = {
        {},                                              // empty
        {0x07, 0x00},                                    // other protocol version
        {Net::kProtocolVersion, 0xEE},                   // unknown type
        {Net::kProtocolVersion, 0x00, 0x01},             // truncated hello
        {Net::kProtocolVersion, 0x00, 0x01, 0xFF, 0xFF}, // string longer than the packet
    };
    for (const auto& bytes : garbage) raw.Send(bytes);
    auto hello = Net::MessageCodec::Encode(Net::Hello{Net::kProtocolVersion, kAppId, "raw", 0, "", {}});
    // The valid hello goes over the same connection as the garbage, so a Welcome proves that none
    // of the five messages closed it.
    raw.Send(hello);
    EXPECT_TRUE(raw.WaitFor(Net::Message(Net::Welcome{}).index()));
}

TEST(RoomLimits, GarbageDatagramsAtTheRoomPortLeaveTheServerServing) {
    ServerProcess server;
    ASSERT_TRUE(server.Running());
    // A plain datagram socket bypasses ENet, so the server's port receives bytes with no
    // connection behind them.
    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(udp, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(server.Port());
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::size_t sizes[] = {0, 1, 2, 4, 8, 12, 40, 200, 1400, 4000};
    std::vector<std::uint8_t> datagram;
    for (int i = 0; i < 300; ++i) {
        // The ten sizes take turns, so each is sent 30 times in 300 rounds, the empty datagram
        // included.
        datagram.resize(sizes[i % std::size(sizes)]);
        for (auto& byte : datagram) byte = static_cast<std::uint8_t>(random());
        // Every fourth one looks like a connect from an unknown peer.
        if (i % 4 == 0 && datagram.size() >= 12) {
            // The size check decides which rounds get here: i = 8 (1400 bytes) and i = 16 (40
            // bytes) do, while i = 0, 4 and 12 have 0, 8 and 2 bytes and are sent as they are. The
            // pattern repeats every 20 rounds.
            datagram[0] = 0x0F, datagram[1] = 0xFF, datagram[4] = 0x82, datagram[5] = 0xFF;
        }
        ::sendto(udp, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    ::close(udp);
    // Connecting, entering a room and relaying one call cover the normal path from start to end
    // after the garbage.
    TestClient a(server.Port(), "a"), b(server.Port(), "b");
    ASSERT_TRUE(ConnectAll({&a, &b}));
    ASSERT_TRUE(EnterRoom({&a, &b}, "after-garbage"));
    a.client.Rpc(kSceneView, "Note", Net::RpcTarget::Others, {Net::Value(1)});
    EXPECT_TRUE(PumpUntil({&a, &b}, [&] { return b.rpcs.size() == 1; }));
}

// The forger is a RawPeer because the regular client refuses some of these requests itself:
// LoadLevel and Destroy return false for a member without the right. Raw messages leave the
// decision to the server.
TEST(RoomLimits, ForgedSenderViewIdsAreRefusedByTheServer) {
    ServerProcess server("auth_required = false");
    ASSERT_TRUE(server.Running());
    TestClient honest(server.Port(), "honest", false);
    ASSERT_TRUE(ConnectAll({&honest}));
    ASSERT_TRUE(EnterRoom({&honest}, "forgery"));
    const auto owned = honest.client.Instantiate("Crate", {}, Engine::Quaternion::Identity());
    ASSERT_TRUE(owned);
    TestClient watcher(server.Port(), "watcher", false);
    ASSERT_TRUE(ConnectAll({&honest, &watcher}));
    watcher.client.JoinRoom("forgery");
    // The watcher needs its own copy of the view before an observer can be attached to it.
    ASSERT_TRUE(PumpUntil({&honest, &watcher}, [&] { return watcher.client.View(owned->views.front()) != nullptr; }));
    int streamsRead = 0;
    watcher.client.View(owned->views.front())->SetObserver({}, [&](Net::StreamReader&, const Net::RpcInfo&) {
        ++streamsRead;
    });

    RawPeer raw(server.Port());
    raw.Send(Net::MessageCodec::Encode(Net::Hello{Net::kProtocolVersion, kAppId, "forger", 0, "", {}}));
    ASSERT_TRUE(raw.WaitFor(Net::Message(Net::Welcome{}).index()));
    raw.Send(Net::MessageCodec::Encode(Net::RoomRequest{Net::JoinMode::Join, "forgery", "", {}}));
    ASSERT_TRUE(raw.WaitFor(Net::Message(Net::JoinedRoom{}).index()));
    // Objects under the honest client's ids, and a stream for its view.
    const Net::ViewId honestId = honest.client.LocalActor() * Net::kViewIdsPerActor + 1;
    // The id lies in the honest client's range, which starts at its actor number times
    // kViewIdsPerActor. The next message tries the shared scene view instead.
    raw.Send(Net::MessageCodec::Encode(Net::SendInstantiate{"Player", {}, {}, 0, {honestId}, {}}));
    raw.Send(Net::MessageCodec::Encode(Net::SendInstantiate{"Player", {}, {}, 0, {kSceneView}, {}}));
    // What only the master, or the object's owner, may do.
    raw.Send(Net::MessageCodec::Encode(Net::SendLoadLevel{5}));
    raw.Send(Net::MessageCodec::Encode(Net::SendDestroy{owned->views.front()}));
    raw.Send(Net::MessageCodec::Encode(Net::SendStream{owned->views.front(), {Net::Value(1)}}));
    // This is the one legitimate message and it goes last. Once both clients have received it, the
    // server has already dealt with the forgeries before it, so the checks for absence below mean
    // something.
    raw.Send(Net::MessageCodec::Encode(Net::SendRpc{Net::RpcTarget::All, 0, kSceneView, "Note", {Net::Value(1)}}));
    ASSERT_TRUE(PumpUntil({&honest, &watcher}, [&] { return !honest.rpcs.empty() && !watcher.rpcs.empty(); }));
    // Extra time for a wrongly relayed message to show up.
    PumpFor({&honest, &watcher}, 0.2);
    EXPECT_EQ(streamsRead, 0) << "a stream for a view the sender does not own";
    EXPECT_EQ(honest.spawned.size(), 1u) << "only its own object";
    EXPECT_TRUE(honest.levels.empty()) << "a level load from a client that is not the master";
    EXPECT_NE(honest.client.View(owned->views.front()), nullptr)
        << "destroyed by a client that neither owns it nor is master";
    EXPECT_TRUE(honest.client.IsMasterClient());
    EXPECT_NE(honest.rpcs[0].sender, honest.client.LocalActor()) << "the sender is the forger's own actor";
}

} // namespace
} // namespace NetTest
