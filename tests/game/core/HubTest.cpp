/*
 * Checks the event hubs that the components of a player or creature share: the values they hold
 * when new, what happens when a template is copied and what happens when a listening component is
 * destroyed. State, activities, attempts and messages are all members of the hub, so components
 * register there rather than with each other. Two rules follow for lifetimes: a copied hub carries
 * over no values or registrations, and a destroyed component must no longer be called.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "game/core/AIEventHandler.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"

namespace Emberwild {
namespace {

TEST(HubTest, FreshPlayerHubHoldsTheSpawnState) {
    Engine::HeadlessLoop loop;
    auto* hub = Engine::GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
    EXPECT_EQ(hub->Health.Get(), 100.0f);
    EXPECT_EQ(hub->Stamina.Get(), 100.0f);
    EXPECT_EQ(hub->Thirst.Get(), 100.0f);
    EXPECT_EQ(hub->Hunger.Get(), 100.0f);
    EXPECT_EQ(hub->Defense.Get(), 0);
    EXPECT_EQ(hub->MovementSpeedFactor.Get(), 1.0f);
    EXPECT_TRUE(hub->IsGrounded.Get());
    EXPECT_FALSE(hub->ViewLocked.Get());
    EXPECT_EQ(hub->Velocity.Get(), Engine::Vector3::Zero());
    EXPECT_EQ(hub->MovementInput.Get(), Engine::Vector2::Zero());
    EXPECT_TRUE(hub->NearLadders.empty());
    // Pointers are listed because the activities are separate members; a new one has to be added
    // here by hand to be covered.
    for (Activity* activity :
         {&hub->Sleep, &hub->Walk, &hub->SelectBuildable, &hub->Run, &hub->Crouch, &hub->Jump, &hub->Aim})
        EXPECT_FALSE(activity->Active());
    EXPECT_EQ(hub->RaycastData.Get(), nullptr);
    EXPECT_EQ(hub->EquippedItem.Get(), nullptr);
    EXPECT_FALSE(hub->SelectedBuildable.Get());
    // Attempts own no tryer yet: the plain ones approve, the typed ones refuse.
    EXPECT_TRUE(hub->InteractOnce.Try());
    EXPECT_FALSE(hub->ChangeHealth.Try(HealthEventData(-10.0f, DamageType::Generic)));
    EXPECT_FALSE(hub->ChangeEquippedItem.Try(nullptr, true));
}

TEST(HubTest, AIHubHasTheEntityMembersAndItsOwn) {
    Engine::HeadlessLoop loop;
    auto* hub = Engine::GameObject::Create("Wolf")->AddComponent<AIEventHandler>();
    EXPECT_EQ(hub->Health.Get(), 100.0f);
    EXPECT_FALSE(hub->IsHungry.Get());
    EXPECT_EQ(hub->LastFedTime.Get(), 0.0f);
    for (Activity* activity : {&hub->Patrol, &hub->Chase, &hub->Attack, &hub->RunAway})
        EXPECT_FALSE(activity->Active());
}

// A template's hub is copied as a fresh hub: registrations made on the
// template's members belong to the template's components.
TEST(HubTest, InstantiatedHubStartsFresh) {
    Engine::HeadlessLoop loop;
    Engine::GameObject* prefab = Engine::GameObject::CreateTemplate("Player");
    auto* original = prefab->AddComponent<PlayerEventHandler>();
    int deaths = 0;
    // The listener belongs to the template's hub. Had the copy taken it over, the Send on the copy
    // would raise `deaths` to 1.
    original->Death.AddListener([&deaths] { ++deaths; });
    // Gives the template a value other than the default, so finding 100 on the copy proves that
    // values are not carried over either.
    original->Health.SetAndDontUpdate(20.0f);

    Engine::GameObject* spawned = Engine::GameObject::Instantiate(*prefab);
    auto* copy = spawned->GetComponent<PlayerEventHandler>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    copy->Death.Send();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(copy->Health.Get(), 100.0f);
}

// Listens to the hub's Land through a delegate bound to itself.
class LandCounter : public Engine::Component {
public:
    // BindTo ties the registration to this component's lifetime. Binding the plain pointer would
    // leave the hub with no way to notice that the component is gone.
    explicit LandCounter(EntityEventHandler* hub, int* count) : m_Count(count) {
        hub->Land.AddListener(BindTo<void(float)>(this, &LandCounter::OnLanded));
    }
    void OnLanded(float) { ++*m_Count; }

private:
    // Points to a counter outside the component, so the test can still read it after the component
    // is destroyed.
    int* m_Count;
};

TEST(HubTest, RegistrationsOfADestroyedComponentAreDropped) {
    Engine::HeadlessLoop loop;
    Engine::GameObject* player = Engine::GameObject::Create("Player");
    auto* hub = player->AddComponent<EntityEventHandler>();
    int landings = 0;
    auto* counter = player->AddComponent<LandCounter>(hub, &landings);
    hub->Land.Send(5.0f);
    // Only the component goes; the hub on the same object lives on and keeps sending.
    Engine::Object::Destroy(counter);
    // Lets a frame pass so that the destruction is complete before the second Send.
    loop.Step();
    hub->Land.Send(5.0f); // would touch the freed component without the alive check
    EXPECT_EQ(landings, 1);
}

} // namespace
} // namespace Emberwild
