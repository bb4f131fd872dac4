/*
 * Checks how a behaviour finds its event hub. The search starts on the component's own object and
 * climbs through the parents to the nearest hub, which is then cached and returned until it is
 * destroyed. A failed search yields null and logs a warning once, and finding a hub makes a later
 * failure reportable again.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "game/core/AIBehaviour.h"
#include "game/core/PlayerBehaviour.h"

namespace Emberwild {
namespace {

// Adds nothing of its own, so what the tests see is the lookup inherited from the base class.
class Probe : public PlayerBehaviour {};
class CreatureProbe : public AIBehaviour {};

struct BehaviourLookupTest : ::testing::Test {
    Engine::HeadlessLoop loop;
    Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
        return Engine::GameObject::Create(name, &parent->transform());
    }
};

TEST_F(BehaviourLookupTest, FindsTheHubOnItsOwnObjectFirstThenTheNearestAncestor) {
    Engine::GameObject* root = Engine::GameObject::Create("Player");
    auto* rootHub = root->AddComponent<PlayerEventHandler>();
    // Two levels below the hub, so the search from the camera has to pass the hubless "Body"
    // first.
    Engine::GameObject* camera = Child(Child(root, "Body"), "Camera");

    auto* onRoot = root->AddComponent<Probe>();
    auto* deep = camera->AddComponent<Probe>();
    EXPECT_EQ(onRoot->Player(), rootHub);
    EXPECT_EQ(deep->Player(), rootHub);
    EXPECT_EQ(deep->Entity(), rootHub);

    // A hub closer to the component wins over the root's.
    Engine::GameObject* mount = Child(root, "Mount");
    // "Saddle" has no hub, so the climb stops at "Mount" and never gets to the root.
    auto* mountHub = mount->AddComponent<PlayerEventHandler>();
    auto* onMount = Child(mount, "Saddle")->AddComponent<Probe>();
    EXPECT_EQ(onMount->Player(), mountHub);
}

TEST_F(BehaviourLookupTest, LooksAgainOnceTheCachedHubIsDestroyed) {
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    Engine::GameObject* first = Child(holder, "First");
    auto* firstHub = first->AddComponent<AIEventHandler>();
    auto* probe = Child(first, "Eyes")->AddComponent<CreatureProbe>();
    // This lookup also fills the cache that the next steps depend on.
    ASSERT_EQ(probe->AI(), firstHub);

    // Move the probe under a new hub and destroy the old one.
    Engine::GameObject* second = Child(holder, "Second");
    auto* secondHub = second->AddComponent<AIEventHandler>();
    // Changing the parent does not clear the cache; only the loss of the hub leads to a new
    // search.
    probe->transform().SetParent(&second->transform());
    EXPECT_EQ(probe->AI(), firstHub); // still cached and alive
    Engine::Object::Destroy(firstHub);
    // A frame runs after Destroy so that the cached hub is gone by the next lookup, which then
    // climbs from "Eyes" to "Second".
    loop.Step();
    EXPECT_EQ(probe->AI(), secondHub);
}

TEST_F(BehaviourLookupTest, NoHubIsLoggedOnceAndYieldsNull) {
    Engine::LogCapture log;
    auto* stray = Engine::GameObject::Create("Crate")->AddComponent<Probe>();
    EXPECT_EQ(stray->Player(), nullptr);
    EXPECT_EQ(stray->Player(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No PlayerEventHandler found on 'Crate'"), 1);
    // A hub added later is found and a later miss is reported again.
    auto* hub = stray->gameObject().AddComponent<PlayerEventHandler>();
    EXPECT_EQ(stray->Player(), hub);
    Engine::Object::Destroy(hub);
    loop.Step();
    EXPECT_EQ(stray->Player(), nullptr);
    // The shorter text matches both warnings: one from the two early misses together and one from
    // the miss after the hub was destroyed.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No PlayerEventHandler found"), 2);
}

} // namespace
} // namespace Emberwild
