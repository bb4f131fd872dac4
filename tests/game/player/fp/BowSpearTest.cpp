// The bow and the spear as the player uses them, and the clips of the
// launching and firing kinds.
#include "content/player/ProjectileTemplates.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "game/player/SurfaceDatabase.h"
#include "game/player/fp/FPBow.h"
#include "game/player/fp/FPBowAnimator.h"
#include "game/player/fp/FPHitscan.h"
#include "game/player/fp/FPHitscanAnimator.h"
#include "game/player/fp/FPHitscanEventHandler.h"
#include "game/player/fp/FPSpear.h"
#include "game/player/fp/FPSpearAnimator.h"
#include "game/player/fp/ReloadLoop.h"
#include "game/player/fp/ShaftedProjectile.h"
#include "tests/game/player/fp/FPFixture.h"

namespace Emberwild::FPTest {
namespace {

// Extends the player with a bow and a spear, both put under the manager before Begin() runs the
// first frame. Each weapon names its projectile by template, so the templates are registered in
// the constructor too. A test may still change a weapon before it calls Begin().
class LauncherTest : public FPFixture {
protected:
    LauncherTest() {
        GameController::SurfaceDatabase = std::make_shared<SurfaceDatabase>();
        Content::RegisterProjectileTemplates();
        bow = Animated<FPBow, FPBowAnimator>("Bow", 7, Content::BowController());
        bow->m_ArrowPrefab = Content::kArrowTemplate;
        spear = Animated<FPSpear, FPSpearAnimator>("Spear", 8, Content::SpearController());
        spear->m_SpearPrefab = Content::kSpearTemplate;
    }
    ~LauncherTest() override { GameController::SurfaceDatabase = nullptr; }
    // Builds a weapon the way its driver expects it: weapon, animator and driver on one object,
    // with the pivot as a child. The driver goes on last, when the two components it works with
    // are already there.
    template <class Weapon, class Driver>
    Weapon* Animated(const char* name, int id, std::shared_ptr<const Engine::AnimatorController> controller) {
        Weapon* weapon = AddObject<Weapon>(manager->gameObject(), name, id);
        Engine::GameObject::Create(Content::kFPPivot, &weapon->transform());
        // The weapon's type depends on a template parameter, so the compiler needs the word
        // template before AddComponent.
        weapon->gameObject().template AddComponent<Engine::Animator>(std::move(controller));
        weapon->gameObject().template AddComponent<Driver>();
        return weapon;
    }
    // Finds the launched projectiles wherever they hang, including those that have stuck and
    // become children of their target, so the size counts launches.
    static std::vector<ShaftedProjectile*> Projectiles() {
        return Engine::GameObject::FindObjectsOfType<ShaftedProjectile>();
    }
    Engine::Animator& AnimatorOf(FPObject& object) { return *object.GetComponent<Engine::Animator>(); }

    FPBow* bow = nullptr;
    FPSpear* spear = nullptr;
};

TEST_F(LauncherTest, TheBowShootsOnlyAimedEndsTheAimAndWaitsASecondForTheNextDraw) {
    Engine::GameObject* wall = Target(8.0f);
    Begin();
    const auto item = Item("Bow", 80.0f);
    Ready(item);
    // Refused before anything happens: no arrow appears, and the durability is still 80 when the
    // aimed shot takes it to 79.
    EXPECT_FALSE(hub->AttackOnce.Try()) << "not aimed";
    EXPECT_TRUE(Projectiles().empty());
    ASSERT_TRUE(hub->Aim.TryStart());
    loop.Step(1, kFrame);
    EXPECT_TRUE(AnimatorOf(*bow).GetBool("Aim"));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75.0f) << "only guns narrow the view";
    EXPECT_FLOAT_EQ(hub->MovementSpeedFactor.Get(), 0.6f);

    ASSERT_TRUE(hub->AttackOnce.Try());
    EXPECT_FALSE(hub->Aim.Active());
    EXPECT_FALSE(AnimatorOf(*bow).GetBool("Aim"));
    // Read without a frame in between, so the arrow, the wear and the end of the aim all belong to
    // the request itself. The spear differs, as its launch is delayed.
    EXPECT_FLOAT_EQ(Durability(*item), 79.0f);
    ASSERT_EQ(Projectiles().size(), 1u);
    EXPECT_FALSE(hub->Aim.TryStart()) << "the string needs a second";
    EXPECT_FALSE(weapon->Aim) << "and others are not told of a draw that was refused";
    Seconds(0.5);
    ASSERT_EQ(Projectiles().size(), 1u);
    EXPECT_EQ(Projectiles()[0]->CurrentState(), ShaftedProjectile::State::Stuck);
    EXPECT_EQ(Projectiles()[0]->transform().parent(), &wall->transform()) << "the view's centre was on it";
    EXPECT_FALSE(hub->Aim.TryStart());
    Seconds(0.55);
    EXPECT_TRUE(hub->Aim.TryStart());
}

// The request is accepted at once, but launch and wear wait for the wind-up: nothing at 0.25 s,
// both at 0.35 s. The next throw is timed from the request, so 0.35 + 1.2 = 1.55 s is just past
// the 1.5 s limit.
TEST_F(LauncherTest, TheSpearLeavesTheHandAfterItsDelayAndKeepsTheAim) {
    Begin();
    const auto item = Item("Spear", 50.0f);
    Ready(item);
    ASSERT_TRUE(hub->Aim.TryStart());
    loop.Step(1, kFrame);
    EXPECT_TRUE(AnimatorOf(*spear).GetBool("Ready"));
    ASSERT_TRUE(hub->AttackOnce.Try());
    // Unlike the bow, the spear does not end the aim when it attacks, so the "Ready" flag drops
    // only after the aim is stopped below.
    EXPECT_TRUE(hub->Aim.Active());
    Seconds(0.25);
    EXPECT_TRUE(Projectiles().empty()) << "0.3 s of wind-up";
    EXPECT_FLOAT_EQ(Durability(*item), 50.0f);
    Seconds(0.1);
    EXPECT_EQ(Projectiles().size(), 1u);
    EXPECT_FLOAT_EQ(Durability(*item), 49.0f);
    EXPECT_FALSE(hub->AttackOnce.Try()) << "1.5 s between throws";
    Seconds(1.2);
    EXPECT_TRUE(hub->AttackOnce.Try());
    hub->Aim.ForceStop();
    loop.Step(1, kFrame);
    EXPECT_FALSE(AnimatorOf(*spear).GetBool("Ready"));
}

// The attack itself still succeeds. Only the launch fails, with a warning, and the durability must
// stay untouched because no projectile left the weapon.
TEST_F(LauncherTest, WithoutATemplateNothingIsLaunchedOrWorn) {
    bow->m_ArrowPrefab.clear();
    spear->m_SpearPrefab.clear();
    Begin();
    const auto bowItem = Item("Bow", 80.0f);
    Ready(bowItem);
    ASSERT_TRUE(hub->Aim.TryStart());
    EXPECT_TRUE(hub->AttackOnce.Try());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[Bow.FPBow] - No arrow prefab assigned in the inspector! Please assign one."));
    EXPECT_FLOAT_EQ(Durability(*bowItem), 80.0f);
    const auto spearItem = Item("Spear", 50.0f);
    Ready(spearItem);
    ASSERT_TRUE(hub->Aim.TryStart());
    EXPECT_TRUE(hub->AttackOnce.Try());
    // The spear looks for its template when the wind-up ends, so its warning is there only after
    // more than 0.3 s. The bow's came with the request.
    Seconds(0.5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "The spear prefab is not assigned in the inspector!."));
    EXPECT_FLOAT_EQ(Durability(*spearItem), 50.0f);
    EXPECT_TRUE(Projectiles().empty());
}

// Validate() returns a list of complaints. Comparing it with an empty list, rather than testing
// its size, makes a failure print what is wrong.
TEST(FPControllers, EveryFirstPersonControllerIsSound) {
    for (const auto& controller : {Content::MeleeController(), Content::BowController(), Content::SpearController(),
                                   Content::HitscanController(), Content::TorchController()}) {
        EXPECT_EQ(controller->Validate(), std::vector<std::string>{}) << controller->name;
    }
}

// A driver beside an object of the wrong kind wires nothing and says why.
TEST_F(FPFixture, AnAnimatorKindWithoutItsWeaponSaysSo) {
    // The tag is a null pointer that only carries the driver's type into the lambda and is never
    // dereferenced. The object holds a plain FPObject, so the driver finds no weapon of its kind.
    const auto add = [this](auto* tag, const char* name) {
        using Driver = std::remove_pointer_t<decltype(tag)>;
        // Outside the manager, which would keep it put away and never started.
        FPObject* object = Engine::GameObject::Create(name, &hub->transform())->AddComponent<FPObject>();
        object->gameObject().AddComponent<Engine::Animator>(Content::BowController());
        object->gameObject().AddComponent<Driver>();
    };
    add(static_cast<FPBowAnimator*>(nullptr), "Plain 1");
    add(static_cast<FPSpearAnimator*>(nullptr), "Plain 2");
    add(static_cast<FPHitscanAnimator*>(nullptr), "Plain 3");
    // The drivers look for their weapon once the loop runs, so the errors are in the log only
    // after this frame.
    Begin();
    for (const char* kind : {"Bow", "Spear", "Hitscan"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("The animator is of type ") + kind + ", but no " +
                                                              kind + " script found on this game object!"))
            << kind;
}

TEST_F(FPFixture, TheGunsClipsHoldThePoseWhileAimedAndEjectOnTheirShellEvent) {
    Content::RegisterProjectileTemplates();
    FPHitscan* pistol = AddObject<FPHitscan>(manager->gameObject(), "Pistol 2", 9);
    Engine::GameObject::Create(Content::kFPPivot, &pistol->transform());
    pistol->gameObject().AddComponent<Engine::Animator>(Content::HitscanController());
    FPHitscanAnimator* driver = pistol->gameObject().AddComponent<FPHitscanAnimator>();
    // Three fire types give the numbers 0, 1 and 2. The choice varies, so the check below accepts
    // each of them.
    driver->m_FireTypesCount = 3;
    pistol->m_AnimEventHandler = pistol->gameObject().AddComponent<FPHitscanEventHandler>();
    pistol->m_ShellPrefab = Content::kShellTemplate;
    // With this method the shell waits for an event in the fire clip, which reaches the gun
    // through the event handler set above. The shot alone must not create one, and so the first
    // look for a shell expects none.
    pistol->m_ShellSpawnMethod = ShellSpawnMethod::OnAnimationEvent;
    Begin();
    Ready(Item("Pistol 2", 200.0f));
    Engine::Animator& animator = *pistol->GetComponent<Engine::Animator>();
    ASSERT_TRUE(hub->Aim.TryStart());
    loop.Step(1, kFrame);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Hold Pose"));
    ASSERT_TRUE(hub->AttackOnce.Try());
    loop.Step(1, kFrame);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Aimed Fire"));
    const float type = animator.GetFloat("Fire Type");
    EXPECT_TRUE(type == 0.0f || type == 1.0f || type == 2.0f) << type;
    EXPECT_EQ(Engine::GameObject::Find("Shell"), nullptr) << "the case comes with the clip's event";
    Seconds(0.1);
    EXPECT_NE(Engine::GameObject::Find("Shell"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    // By now 0.45 s have passed since the shot and the fire clip is over. The aim is still held,
    // so the animator returns to the pose and not to idle.
    Seconds(0.3);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Hold Pose")) << "back to the sights after the shot";
    hub->Aim.ForceStop();
    loop.Step(1, kFrame);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

// Three rounds into a loop of 0.5 s: one a pass, then none left.
TEST(ReloadLoop, EachPassOfTheLoopTakesOneRound) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->parameters = {
        {.name = "Reload Loop Count", .type = Engine::AnimatorParameterType::Int, .defaultInt = 3}};
    Engine::AnimatorStateDef reload{.name = "Reload", .length = 0.5f, .loop = true};
    controller->layers = {{.name = "Base", .states = {reload}}};
    Engine::HeadlessLoop loop;
    Engine::GameObject* gun = Engine::GameObject::Create("Gun");
    gun->SetActive(false); // the behaviour is there before the state is entered, as in a built gun
    // Added while the object is inactive, so the behaviour is in place when activation makes the
    // animator enter the state.
    Engine::Animator* animator = gun->AddComponent<Engine::Animator>(controller);
    animator->AddBehaviour<ReloadLoop>(0, "Reload");
    gun->SetActive(true);
    loop.Step(1, 0.05);
    // Time adds up over the calls, so their order matters. With the first step counted, the checks
    // fall at 0.45, 0.6, 1.1, 1.6 and 2.6 s, and the 0.5 s loop ends before the second, third and
    // fourth of them. Each check keeps clear of a loop end, so rounding cannot tip it.
    const auto countAfter = [&](double seconds) {
        loop.StepSeconds(seconds, 0.05);
        return animator->GetInteger("Reload Loop Count");
    };
    EXPECT_EQ(countAfter(0.4), 3);
    EXPECT_EQ(countAfter(0.15), 2);
    EXPECT_EQ(countAfter(0.5), 1);
    EXPECT_EQ(countAfter(0.5), 0);
    // Two more passes end within this second, so a count without a lower limit would reach -2.
    EXPECT_EQ(countAfter(1.0), 0) << "never below none";
}

} // namespace
} // namespace Emberwild::FPTest
