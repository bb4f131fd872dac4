// Deaths of animals and players, ragdolls and searchable corpses.
#include "engine/animation/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include "game/core/PlayerEventHandler.h"
#include "game/vitals/IPlayerRespawner.h"
#include "game/vitals/LootOnDeath.h"
#include "game/vitals/PlayerDeathHandler.h"
#include "game/vitals/PlayerVitals.h"
#include "game/vitals/Ragdoll.h"
#include "tests/game/vitals/DamageFixture.h"

namespace Emberwild::VitalsTest {
namespace {

// Starts in Idle and goes to Dead when the trigger "Die" is fired, so the current state shows
// whether a death reached the animator. The trigger name has to match the one the death handler
// fires.
std::shared_ptr<Engine::AnimatorController> DieController() {
    auto c = std::make_shared<Engine::AnimatorController>();
    c->parameters = {{"Die", Engine::AnimatorParameterType::Trigger}};
    Engine::AnimatorLayerDef base{.name = "Base"};
    base.states = {{.name = "Idle", .loop = true}, {.name = "Dead", .length = 1.0f}};
    base.transitions = {{.to = "Dead", .conditions = {{"Die", Engine::AnimatorConditionMode::If}}}};
    c->layers = {base};
    return c;
}

// The listener keeps this object's address. After Listen it must not be moved or copied in place
// of the original, and it has to outlive the deaths the hub can still send.
struct DeathCount {
    int deaths = 0;
    void Listen(EntityEventHandler& hub) {
        hub.Death.AddListener([this] { ++deaths; });
    }
};

TEST_F(RoomTest, AKilledAnimalDiesOnceAndItsOwnerRemovesItAfterTheTimer) {
    Engine::GameObject* deer = Spawn();
    DeathCount count;
    count.Listen(Hub(deer));
    // The id is read while the deer exists; after the removal its pointer must not be used, but
    // the id can still be looked up.
    const Net::ViewId view = View(deer);
    Head(deer).ReceiveDamage(HealthEventData(-100, DamageType::Generic));
    Head(deer).ReceiveDamage(HealthEventData(-100, DamageType::Generic)); // a second killing blow
    // This request goes straight to the hub, so the single death does not depend on hit boxes
    // turning away hits on the dead.
    Hub(deer).ChangeHealth.Try(HealthEventData(-100, DamageType::Generic));
    EXPECT_EQ(count.deaths, 1);
    int deathSounds = 0;
    // The comparison adds 1 for a matching record and 0 for others.
    for (const Engine::AudioPlayRecord& r : audio.playLog()) deathSounds += r.clip == "Animal Death 1";
    EXPECT_EQ(deathSounds, 1);
    // 4.9 s and then 0.2 s more bracket the five-second timer: the view is still there before it
    // runs out and gone at 5.1 s.
    Seconds(4.9);
    EXPECT_NE(client().View(view), nullptr);
    Seconds(0.2);
    EXPECT_EQ(client().View(view), nullptr) << "removed through the network, for everyone";
    EXPECT_EQ(network.Find(view), nullptr);
}

TEST_F(RoomTest, ACopyWithoutAViewRemovesItselfAndTheRagdollOptionNeedsARagdoll) {
    Engine::GameObject* local = BuildAnimal();
    auto* death = local->GetComponent<EntityDeathHandler>();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    Engine::GameObject* broken = BuildAnimal();
    // The option is set after this object was created, so its own check has already passed without
    // an error. The copy made from it below is created with the option on, which is why exactly
    // one error is expected.
    broken->GetComponent<EntityDeathHandler>()->m_EnableRagdoll = true;
    broken->GetComponent<EntityDeathHandler>()->m_Ragdoll = nullptr;
    // The check runs at creation: a template built with the option set and no ragdoll reports it.
    Engine::GameObject* instance = Engine::GameObject::Instantiate(*broken);
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Error, "The ragdoll option has been enabled but no ragdoll object is assigned!"),
        1);
    loop.Step(1, kFrame);
    Hub(local).ChangeHealth.Try(HealthEventData(-500, DamageType::Generic));
    Hub(instance).ChangeHealth.Try(HealthEventData(-500, DamageType::Generic));
    EXPECT_TRUE(death->IsDead());
    // These references turn false when their object is destroyed, whereas the raw pointers would
    // dangle after the wait.
    Engine::Ref<Engine::GameObject> ref(local), other(instance);
    Seconds(5.1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(other) << "death goes on without a ragdoll";
}

TEST_F(RoomTest, OnlyTheOwnerAnnouncesTheDeathAnimationAndACopyPlaysItOnce) {
    Engine::GameObject* cannibal = Spawn();
    auto* death = cannibal->GetComponent<EntityDeathHandler>();
    auto* animator = cannibal->AddComponent<Engine::Animator>(DieController());
    death->m_Animator = animator;
    death->m_EnableDeathAnim = true;
    death->m_SendRpc = true;
    // A frame runs with the animator and the options in place before the first call arrives, so
    // that the state compared below is the settled Idle.
    loop.Step(1, kFrame);

    // Only the sender is wrong here: the same call with the owner's actor number is accepted
    // further down. Invoke returns true all the same, so the refusal shows in the warning and in
    // the animator.
    ASSERT_TRUE(Invoke(cannibal, "RpcDie", static_cast<Net::ActorNumber>(client().LocalActor() + 3), {}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"RpcDie\" from actor"), 1);
    // A fired trigger takes effect when the animator updates, so without this frame the check for
    // Idle would pass even if the forged call had fired it.
    loop.Step(1, kFrame);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "a forged death changes nothing";

    Hub(cannibal).ChangeHealth.Try(HealthEventData(-500, DamageType::Generic));
    ASSERT_EQ(Sent("RpcDie").size(), 1u);
    EXPECT_EQ(Sent("RpcDie")[0].target, Net::RpcTarget::Others);
    // The animal is already dead by its own health change, and now the owner's call reaches the
    // same object. Both ways lead to the animation, and together they may fire the trigger just
    // once.
    ASSERT_TRUE(Invoke(cannibal, "RpcDie", client().LocalActor(), {}));
    loop.Step(1, kFrame);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Dead"));
    // A second firing would still be waiting after the first transition, and this extra frame
    // gives it the chance to start another one.
    loop.Step(1, kFrame);
    EXPECT_FALSE(animator->IsInTransition()) << "\"Die\" was fired once: no trigger is left over";
}

// A body of three bones: pelvis with two joined legs.
struct Body {
    Engine::GameObject* root = Engine::GameObject::Create("Body");
    Ragdoll* ragdoll = nullptr;
    std::vector<Engine::Rigidbody*> bones;
    Engine::GameObject* loose = nullptr;

    // Builds the bones before the ragdoll and fills in its fields while the root is inactive. The
    // ragdoll gathers its bones when the root is activated at the end, so joints or fields added
    // after that would come too late.
    Body() {
        root->SetActive(false); // wired first, created after, as a template is
        Engine::GameObject* pelvis = Engine::GameObject::Create("Pelvis", &root->transform());
        auto* pelvisBody = pelvis->AddComponent<Engine::Rigidbody>();
        bones.push_back(pelvisBody);
        for (const char* name : {"Left Leg", "Right Leg"}) {
            // The legs are children of the pelvis, so they follow when the pelvis alone is moved
            // out of the body.
            Engine::GameObject* leg = Engine::GameObject::Create(name, &pelvis->transform());
            auto* body = leg->AddComponent<Engine::Rigidbody>();
            // The joint sits on the leg and points at the pelvis. The pelvis has no joint of its
            // own, which is why the ragdoll needs it named in m_Pelvis.
            leg->AddComponent<Engine::CharacterJoint>()->connectedBody = pelvisBody;
            bones.push_back(body);
        }
        loose = pelvis;
        ragdoll = root->AddComponent<Ragdoll>();
        ragdoll->m_Pelvis = pelvisBody;
        // The second value of the pair is the new parent; null puts the bone at the top of the
        // scene.
        ragdoll->m_BonesToReparent = {{&pelvis->transform(), nullptr}};
        root->SetActive(true);
    }
};

TEST_F(RoomTest, ARagdollHoldsItsBonesOnTheHitboxLayerUntilEnabled) {
    Body body;
    ASSERT_EQ(body.ragdoll->m_Bones.size(), 3u) << "every joint's body, then the pelvis";
    EXPECT_EQ(body.ragdoll->m_Bones.back().Get(), body.bones[0]);
    for (Engine::Rigidbody* bone : body.bones) {
        EXPECT_TRUE(bone->isKinematic());
        EXPECT_EQ(bone->gameObject().layer(), Engine::LayerMask::NameToLayer("Hitbox"));
    }
    // Moving the body away from the origin makes the reparenting visible: a pelvis that kept its
    // local position instead of its world position would end at y = 0, not 5.
    body.root->transform().SetPosition({0, 5, 0});
    body.ragdoll->Enable();
    for (Engine::Rigidbody* bone : body.bones) {
        EXPECT_FALSE(bone->isKinematic());
        EXPECT_EQ(bone->gameObject().layer(), 0);
    }
    EXPECT_EQ(body.loose->transform().parent(), nullptr);
    EXPECT_NEAR(body.loose->transform().position().y, 5.0f, 1e-4f) << "reparenting keeps the world position";
    body.ragdoll->Disable();
    EXPECT_TRUE(body.bones[1]->isKinematic());
    // Taken before the destruction, because body.loose is a raw pointer and cannot tell whether
    // the object still exists.
    const Engine::Ref<Engine::GameObject> pelvis(body.loose);
    Engine::Object::Destroy(body.root);
    loop.Step(1, kFrame);
    EXPECT_FALSE(pelvis) << "the bones that left the body are removed with it";
}

TEST_F(RoomTest, ACorpseCanBeSearchedAndALivingBodyCannot) {
    Engine::GameObject* deer = Spawn();
    struct Box : InteractableObject {};
    auto* box = deer->AddComponent<Box>();
    deer->AddComponent<LootOnDeath>()->m_LootContainer = box;
    // The container is added enabled, and LootOnDeath switches it off by the end of its first
    // frame. Without this step the check would look too early.
    loop.Step(1, kFrame);
    EXPECT_FALSE(box->enabled());
    Hub(deer).ChangeHealth.Try(HealthEventData(-500, DamageType::Generic));
    EXPECT_TRUE(box->enabled());
}

// Stands in for the manager that brings the player back and writes the time of the call into a
// shared list. The order pointer has to be set before RespawnPlayer runs, since it is not checked.
class Respawner : public Engine::Component, public IPlayerRespawner {
public:
    std::vector<std::string>* order = nullptr;
    void RespawnPlayer() override { order->push_back("manager:" + std::to_string(Engine::Time::time())); }
};

// Members are initialized in the order they are declared, so player has to stay above hub and
// view, which are built from it. The list order collects both the hub's respawn message and the
// manager's call, which lets a test compare their sequence.
class PlayerDeathTest : public RoomTest {
protected:
    Engine::GameObject* player = Engine::GameObject::Create("Player");
    PlayerEventHandler* hub = player->AddComponent<PlayerEventHandler>();
    Engine::GameObject* view = Engine::GameObject::Create("LookRoot", &player->transform());
    PlayerDeathHandler* death = nullptr;
    std::vector<std::string> order;

    PlayerDeathTest() {
        player->AddComponent<PlayerVitals>()->Player = hub;
        // The box reaches from -1 to 1 and the eye is at 1.7, so a ray straight down from the eye
        // meets the player's own collider before the ground.
        auto* capsule = player->AddComponent<Engine::BoxCollider>(); // the player's own collider
        capsule->SetSize({1, 2, 1});
        view->transform().SetLocalPosition({0, 1.7f, 0});
        auto* respawner = player->AddComponent<Respawner>();
        respawner->order = &order;
        death = player->AddComponent<PlayerDeathHandler>();
        death->m_Camera = view;
        death->m_PlayerManager = respawner;
        death->m_CollidersToDisable = {capsule};
        // Writes into the same list as the respawner, so the position in the list tells which came
        // first.
        hub->Respawn.AddListener([this] { order.push_back("respawn:" + std::to_string(Engine::Time::time())); });
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
        // The box is one unit thick and turns about its centre at -0.5, so its top at x = 0 lies
        // at -0.5 + 0.5 / cos 10°, about 0.008.
        ground->transform().SetRotation(Engine::Quaternion::Euler({0, 0, 10})); // a slope
        Engine::GameObject* trigger = Engine::GameObject::Create("Trigger");
        auto* volume = trigger->AddComponent<Engine::BoxCollider>();
        volume->SetSize({4, 0.2f, 4});
        volume->SetIsTrigger(true);
        // The trigger lies between the eye and the ground, so a ray that stopped at triggers would
        // leave the view about 0.8 high.
        trigger->transform().SetPosition({0, 0.6f, 0});
        loop.Step(1, kFrame);
    }
    // Goes through the vitals' rules like any other hit, so a second call on a dead player is
    // refused.
    void Kill() { hub->ChangeHealth.Try(HealthEventData(-500, DamageType::Generic)); }
};

TEST_F(PlayerDeathTest, TheDeadSeeTheGroundFromATenthAboveIt) {
    Kill();
    ASSERT_EQ(hub->Health.Get(), 0.0f);
    const Engine::Vector3 eye = view->transform().position();
    Engine::RaycastHit ground;
    // The ray starts from the lowered eye, which is now beneath the trigger, and measures what is
    // left down to the slope.
    ASSERT_TRUE(Engine::Physics::Raycast(eye, Engine::Vector3::Down(), ground, 2.0f));
    EXPECT_EQ(ground.gameObject()->name(), "Ground") << "neither the trigger nor the own capsule";
    EXPECT_NEAR(ground.distance, 0.1f, 0.02f);
    const Engine::Vector3 forward = view->transform().forward();
    // The forward vector has length 1, so its drop is the sine of the tilt: a y of -0.5 gives
    // asin(0.5) = 0.5236 radians, and 57.29578 turns that into 30 degrees.
    EXPECT_NEAR(std::asin(-forward.y) * 57.29578f, 30.0f, 0.1f) << "tilted 30 degrees down";
    EXPECT_FALSE(death->m_CollidersToDisable[0]->enabled());
}

TEST_F(PlayerDeathTest, DyingHighAboveTheGroundKeepsTheView) {
    // The eye is now at 21.7, too far up for the search to find ground, so the view has to stay
    // exactly where it was.
    player->transform().SetPosition({0, 20, 0});
    loop.Step(1, kFrame);
    const Engine::Vector3 before = view->transform().position();
    Kill();
    EXPECT_EQ(view->transform().position(), before);
}

TEST_F(PlayerDeathTest, RespawnIsSentAfterTheDurationBeforeTheManagerRespawns) {
    // No frame runs between this line and the kill, so this is the time of death.
    const float diedAt = Engine::Time::time();
    int deaths = 0;
    hub->Death.AddListener([&deaths] { ++deaths; });
    Kill();
    Kill();
    EXPECT_EQ(deaths, 1);
    Seconds(9.9);
    EXPECT_TRUE(order.empty());
    Seconds(0.2);
    ASSERT_EQ(order.size(), 2u);
    // rfind with position 0 looks only at the start of the text, which makes it a test for the
    // prefix.
    EXPECT_EQ(order[0].rfind("respawn:", 0), 0u);
    EXPECT_EQ(order[1].rfind("manager:", 0), 0u);
    // "respawn:" has eight characters, so the time begins at index 8.
    EXPECT_NEAR(std::stof(order[0].substr(8)) - diedAt, 10.0f, 0.02f);

    death->AutoRespawn = false;
    // A dead player takes no damage, so health has to be above zero for the next kill to count as
    // a new death.
    hub->Health.Set(100.0f);
    Kill();
    // Two seconds longer than the respawn delay, so a respawn that still came would be in the
    // list.
    Seconds(12.0);
    EXPECT_EQ(order.size(), 2u) << "without AutoRespawn the player stays dead";
}

} // namespace
} // namespace Emberwild::VitalsTest

namespace Emberwild::VitalsTest {
namespace {

// Counts over the whole play log, whichever object made the sound, so a test with several animals
// has to compare the count from one step to the next.
int DeathSounds(const Engine::AudioSystem& audio) {
    int n = 0;
    for (const Engine::AudioPlayRecord& r : audio.playLog()) n += r.clip == "Animal Death 1";
    return n;
}

TEST_F(RoomTest, ACopyToldItIsDeadAsItArrivesShowsTheCorpseSilently) {
    Engine::GameObject* late = Spawn();
    // The sender is the owner, since health from another actor would be refused. No time has
    // passed since the spawn, and that is what makes this death a silent one.
    ASSERT_TRUE(Invoke(late, "ChangeHealthRPC", client().LocalActor(), {Net::Value(0.0f)}));
    EXPECT_TRUE(late->GetComponent<EntityDeathHandler>()->IsDead());
    EXPECT_EQ(DeathSounds(audio), 0) << "a late joiner sees a corpse, it hears no death";

    Engine::GameObject* watched = Spawn();
    // By now the animal has been present for a while, so the same call counts as a death that is
    // being watched. The count was 0 before, so the one sound belongs to this animal.
    Seconds(2.0);
    ASSERT_TRUE(Invoke(watched, "ChangeHealthRPC", client().LocalActor(), {Net::Value(0.0f)}));
    EXPECT_EQ(DeathSounds(audio), 1) << "a kill seen happening sounds";
}

} // namespace
} // namespace Emberwild::VitalsTest
