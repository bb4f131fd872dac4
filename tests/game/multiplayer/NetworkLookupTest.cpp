// Objects are found by their view id without a scan of the scene, and the
// lookup never hands back an object that is gone or carries another id now;
// the list of what the service made skips the gone and the inactive.
#include "engine/core/GameObject.h"
#include "game/multiplayer/NetworkObject.h"
#include "tests/game/multiplayer/RoomFixture.h"

namespace Emberwild::MultiplayerTest {
namespace {

class NetworkLookup : public RoomFixture {
protected:
    NetworkLookup() {
        client().SetOfflineMode(true);
        client().JoinOrCreateRoom("Lookup", {});
        Seconds(0.1);
    }
    Net::ViewId Spawn() {
        const auto info = client().Instantiate("Player", {0, 1, 0}, Engine::Quaternion::Identity());
        return info ? info->views.front() : 0;
    }
};

TEST_F(NetworkLookup, FindsMadeObjectsAndForgetsGoneOrRenumberedOnes) {
    const Net::ViewId first = Spawn(), second = Spawn();
    NetworkObject* a = network.Find(first);
    NetworkObject* b = network.Find(second);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->viewId, first);

    b->viewId = 4242; // given another id: found by that one only
    EXPECT_EQ(network.Find(second), nullptr);
    EXPECT_EQ(network.Find(4242), b);

    Engine::Object::Destroy(&a->gameObject());
    Seconds(1.0 / 60.0);
    EXPECT_EQ(network.Find(first), nullptr);
    EXPECT_EQ(network.Find(4242), b);
}

TEST_F(NetworkLookup, ListsTheLiveActiveObjectsItMadeInTheirOrder) {
    const Net::ViewId first = Spawn(), second = Spawn(), third = Spawn();
    Engine::GameObject::Create("Scene view")->AddComponent<NetworkObject>()->viewId = 7;
    NetworkObject* a = network.Find(first);
    NetworkObject* b = network.Find(second);
    NetworkObject* c = network.Find(third);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(network.Instantiated(), (std::vector<NetworkObject*>{a, b, c}));

    Engine::Object::Destroy(&a->gameObject());
    c->gameObject().SetActive(false);
    Seconds(1.0 / 60.0);
    EXPECT_EQ(network.Instantiated(), (std::vector<NetworkObject*>{b}));
    c->gameObject().SetActive(true);
    EXPECT_EQ(network.Instantiated(), (std::vector<NetworkObject*>{b, c}));
}

} // namespace
} // namespace Emberwild::MultiplayerTest
