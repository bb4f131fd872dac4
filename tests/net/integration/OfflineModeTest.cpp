// Offline mode: the same API with no socket.
#include <gtest/gtest.h>

#include "TestClient.h"

namespace NetTest {
namespace {

using Net::RpcTarget;
using Net::Value;

// No frame is dispatched anywhere in this test, so each expectation also checks that offline
// callbacks run inside the call that causes them.
TEST(OfflineMode, OneLocalRoomRunsRpcsAndInstantiationWithoutAServer) {
    TestClient solo(1, "solo", false); // port 1: nothing listens, nothing is tried
    ASSERT_TRUE(solo.client.SetOfflineMode(true));
    EXPECT_TRUE(solo.connected) << "connected to master is reported at once";
    EXPECT_TRUE(solo.client.IsConnected());

    ASSERT_TRUE(solo.client.JoinOrCreateRoom("alone", {}));
    EXPECT_TRUE(solo.joined);
    EXPECT_TRUE(solo.client.IsMasterClient());
    ASSERT_EQ(solo.client.Players().size(), 1u);

    std::vector<std::string> order;
    // The factory must be set before Instantiate. The view is already registered when it runs, so
    // it can attach handlers, and the instantiated handler set here is called once the factory has
    // returned.
    solo.client.SetInstantiateFactory([&](const Net::InstantiationInfo& info) {
        // The owner is known before the object's own hooks run.
        EXPECT_EQ(solo.client.View(info.views.front())->Owner(), solo.client.LocalActor());
        EXPECT_TRUE(solo.client.View(info.views.front())->IsMine());
        solo.client.View(info.views.front())->SetInstantiatedHandler([&](const Net::InstantiationInfo&) {
            order.push_back("instantiated");
        });
        solo.client.View(info.views.front())
            ->RegisterRpc("Note", [&](const Net::Values& args, const Net::RpcInfo& rpc) {
                EXPECT_EQ(rpc.sender, solo.client.LocalActor());
                order.push_back("rpc:" + std::to_string(*args[0].Get<std::int32_t>()));
            });
        order.push_back("created");
    });
    const auto object = solo.client.Instantiate("Pickups/Stone", {}, Engine::Quaternion::Identity(), 0, {Value(3)});
    ASSERT_TRUE(object);
    EXPECT_GE(object->views.front(), Net::kViewIdsPerActor) << "never a scene view id";
    const auto id = object->views.front();
    std::vector<Net::SentRpc> sent;
    // Set after the instantiation, so only the calls below are recorded.
    solo.client.SetRpcSentObserver([&](const Net::SentRpc& call) { sent.push_back(call); });
    solo.client.Rpc(id, "Note", RpcTarget::All, {Value(1)});
    solo.client.Rpc(id, "Note", RpcTarget::Others, {Value(2)}); // nobody else
    // The only player is also the master, so this call runs locally, while the one to Others
    // leaves no "rpc:2" in the order.
    solo.client.Rpc(id, "Note", RpcTarget::MasterClient, {Value(3)});
    solo.client.RpcToPlayer(id, "Note", solo.client.LocalActor(), {Value(4)});
    EXPECT_EQ(order, (std::vector<std::string>{"created", "instantiated", "rpc:1", "rpc:3", "rpc:4"}));
    // The observer hears each call as asked, even those nobody else receives offline.
    solo.client.Rpc(id + 1000, "Note", RpcTarget::All, {Value(5)}); // no such view: not sent
    // Five calls were made, but the one to an unknown view is not reported, which leaves four in
    // call order: All, Others, MasterClient, Player.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].target, RpcTarget::Others);
    // A call to one player is reported with the target Player, and the actor number is carried in
    // a separate field.
    EXPECT_EQ(sent[3].target, RpcTarget::Player);
    EXPECT_EQ(sent[3].player, solo.client.LocalActor());
    EXPECT_EQ(sent[2].args, Net::Values{Value(3)});
    EXPECT_EQ(sent[0].view, id);
    EXPECT_EQ(sent[0].method, "Note");

    ASSERT_TRUE(solo.client.Destroy(id));
    EXPECT_EQ(solo.client.View(id), nullptr);
    ASSERT_TRUE(solo.client.LoadLevel(1));
    EXPECT_EQ(solo.levels, std::vector<std::int32_t>{1});

    // Leaving offline mode is reported like a lost connection: the room is left first-hand, a
    // cause is given and the client no longer counts as connected.
    ASSERT_TRUE(solo.client.SetOfflineMode(false));
    EXPECT_TRUE(solo.left);
    EXPECT_EQ(solo.cause, Net::DisconnectCause::OfflineModeEnded);
    EXPECT_FALSE(solo.client.IsConnected());
}

// A pending connection attempt already counts as not disconnected. The refused switch must also
// leave the mode as it was, not half set.
TEST(OfflineMode, CanOnlyBeSwitchedOnWhileDisconnected) {
    TestClient client(9, "c", false); // a port nobody serves: the attempt stays pending
    ASSERT_TRUE(client.client.ConnectUsingSettings());
    EXPECT_FALSE(client.client.SetOfflineMode(true));
    EXPECT_FALSE(client.client.OfflineMode());
    // Disconnect takes effect at once: the switch succeeds on the next line with no frame
    // dispatched in between.
    client.client.Disconnect();
    EXPECT_TRUE(client.client.SetOfflineMode(true));
}

} // namespace
} // namespace NetTest
