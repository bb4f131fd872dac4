// What other clients send is checked before it changes anything here.
#include "engine/view/Light.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkService.h"
#include "game/world/Lamp.h"
#include "tests/game/world/GatheringFixture.h"

namespace Emberwild::Testing {
namespace {

// The fixture joins an offline room, so no server is needed, and the tests inject calls straight
// into a view's handler under a sender number of their choosing. Each test then checks the game
// state and the logged warnings.
class PeerCalls : public ForestTest {
protected:
    PeerCalls() {
        network.client().SetOfflineMode(true);
        network.client().CreateRoom("forest", {});
        // The lamp starts with its light off and in manual mode, so a later true state can only
        // come from the injected call.
        Engine::Templates::Register("Placement/Test Lamp", [] {
            Engine::GameObject* object = Engine::GameObject::Create("Lamp");
            Lamp* lamp = object->AddComponent<Lamp>();
            lamp->m_Mode = Lamp::Mode::Manual;
            lamp->m_Light = object->AddComponent<Engine::Light>();
            lamp->m_Light->SetEnabled(false);
            return object;
        });
    }
    // The registration is made through a static call and not held by the fixture, so it has to be
    // undone here or it would outlast the test.
    ~PeerCalls() override { Engine::Templates::Unregister("Placement/Test Lamp"); }

    // Runs the view's handler as if `sender` had sent the call.
    void Receive(Net::ViewId view, const std::string& method, Net::Values args, Net::ActorNumber sender = 2) {
        // A fatal assertion in a helper leaves only the helper. The calling test goes on, but the
        // null view is never dereferenced.
        ASSERT_TRUE(network.client().View(view)) << view;
        network.client().View(view)->InvokeRpc(method, args, {sender, view});
        // Each call gets a frame of its own, so two calls in a row are handled in separate frames
        // before the caller checks anything.
        Frame();
    }
    static Net::ViewId ViewOf(const Engine::Component& c) { return c.GetComponent<NetworkObject>()->viewId; }

    // The base class is built first, so loop exists here, and this reference is bound before the
    // constructor body uses it.
    NetworkService& network = loop.world().AddSystem<NetworkService>();
};

TEST_F(PeerCalls, AFelledTreeFromAPeerGoesHereOnceAndBadIndicesAreLogged) {
    // The cases cover both ends of the range, a wrong type and a wrong count. 1.0f is refused
    // although it is a whole number, because floats are not converted to an index.
    const struct {
        Net::Values args;
        const char* warning;
    } bad[] = {{{Net::Value(7)}, "[TreeManager] - DestroyRPC ignored: index 7 is outside 0..3"},
               {{Net::Value(-1)}, "index -1 is outside"},
               {{Net::Value(1.0f)}, "[TreeManager] - DestroyRPC from actor 2 ignored: expected one int"},
               {{}, "expected one int"},
               {{Net::Value(0), Net::Value(1)}, "expected one int"}};
    for (const auto& b : bad) {
        // A new capture for each case makes the count of 1 belong to that case alone.
        Engine::LogCapture lines;
        Receive(TreeManager::kSceneViewId, "DestroyRPC", b.args);
        EXPECT_EQ(lines.Count(Engine::LogLevel::Warning, b.warning), 1) << b.warning;
    }
    // This covers the two-argument call too: its first value, 0, is a valid index, yet tree 0 must
    // not fall.
    EXPECT_TRUE(manager->Felled().empty());
    Receive(TreeManager::kSceneViewId, "DestroyRPC", {Net::Value(2)});
    Receive(TreeManager::kSceneViewId, "DestroyRPC", {Net::Value(2)});
    EXPECT_FALSE(manager->Trees()[2]);
    EXPECT_TRUE(manager->Trees()[0]);
    // The terrain instance is kept at width 0 and not erased, so the indices after it still mean
    // the same trees for every client.
    EXPECT_FLOAT_EQ(terrain->terrainData()->treeInstances()[2].widthScale, 0.0f);
    EXPECT_EQ(manager->Felled(), (std::set<int>{2}));
    EXPECT_TRUE(Notices().empty()) << "a peer's fell gives no loot here";
    Receive(TreeManager::kSceneViewId, "DestroyRPC", {Net::Value(1)});
    EXPECT_EQ(manager->Felled(), (std::set<int>{1, 2})) << "an instance without a tree keeps its index";
}

TEST_F(PeerCalls, ADroppedItemGoesThroughTheRoomAndItsOwnerRemovesItWhenAsked) {
    ItemPickup* pickup = Drop("Stone", 4);
    ASSERT_TRUE(pickup);
    const Net::ViewId view = ViewOf(*pickup);
    EXPECT_NE(view, 0u) << "network-instantiated";
    ASSERT_TRUE(pickup->ItemToAdd) << "the item came with the instantiation data";
    EXPECT_EQ(pickup->ItemToAdd->CurrentInStack(), 4);
    Receive(view, "DestroyRPC", {});
    EXPECT_TRUE(Pickups().empty());
    EXPECT_FALSE(network.client().View(view));
}

TEST_F(PeerCalls, ALampFollowsAPeersSwitchButNotAMalformedOne) {
    Engine::GameObject* object = NetworkInstantiate("Placement/Test Lamp", {}, Engine::Quaternion::Identity());
    Frame();
    Lamp* lamp = object->GetComponent<Lamp>();
    Receive(ViewOf(*lamp), "InteractRPC", {Net::Value(true)});
    EXPECT_TRUE(lamp->State());
    Engine::LogCapture lines;
    // An int 0 read loosely would mean false and switch the lamp off. The state staying true shows
    // that it was not converted.
    Receive(ViewOf(*lamp), "InteractRPC", {Net::Value(0)});
    Receive(ViewOf(*lamp), "InteractRPC", {});
    EXPECT_TRUE(lamp->State());
    EXPECT_EQ(lines.Count(Engine::LogLevel::Warning, "[Lamp] - InteractRPC from actor 2 ignored: expected one bool"),
              2);
}

} // namespace
} // namespace Emberwild::Testing
