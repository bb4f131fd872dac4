// Hits, their relay between copies, and damage areas.
#include <cmath>

#include "engine/physics/SphereCollider.h"
#include "game/vitals/DamageArea.h"
#include "tests/game/vitals/DamageFixture.h"

namespace Emberwild::VitalsTest {
namespace {

using Net::Value;

// The first argument must exist and be a float: at(0) throws on an empty list, and the result of
// Get is dereferenced unchecked. Callers therefore assert the number of calls first.
float SentHealth(const Net::SentRpc& call) { return *call.args.at(0).Get<float>(); }

TEST_F(RoomTest, AHeadHitOnAnOwnedAnimalScalesAppliesAndTellsTheOthers) {
    Engine::GameObject* deer = Spawn();
    Head(deer).ReceiveDamage(HealthEventData(-20, DamageType::Generic));
    EXPECT_NEAR(Hub(deer).Health.Get(), 64.0f, 1e-4f) << "-20 x 2 for the head, then 0.1 resistance";
    const auto told = Sent("ChangeHealthRPC");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].target, Net::RpcTarget::Others);
    EXPECT_NEAR(SentHealth(told[0]), 64.0f, 1e-4f);
    EXPECT_TRUE(Sent("GiveDamageRPC").empty()) << "the owner applies its own hits";
}

TEST_F(RoomTest, TheOwnerAnswersAFloodOfHitsAtMostEveryTenthOfASecondAndAtOnceAtZero) {
    Engine::GameObject* deer = Spawn();
    // A hit of 1 costs 1 x 2 x 0.9 = 1.8 points, so the five together leave 91. The call that goes
    // out at once carries 98.2; the other four changes fall inside the wait and share one later
    // call.
    for (int i = 0; i < 5; ++i) Head(deer).ReceiveDamage(HealthEventData(-1, DamageType::Generic));
    EXPECT_EQ(Sent("ChangeHealthRPC").size(), 1u) << "the first change goes at once, the rest wait";
    Seconds(0.12);
    auto told = Sent("ChangeHealthRPC");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NEAR(SentHealth(told[1]), 91.0f, 1e-3f) << "the latest health, not one call per hit";
    Seconds(1.0);
    EXPECT_EQ(Sent("ChangeHealthRPC").size(), 2u) << "no change, no call";
    // More than a second has passed since the last call, so this hit is told at once as the third.
    // The killing hit follows in the same instant and would have to wait if zero health did not
    // skip the interval.
    Head(deer).ReceiveDamage(HealthEventData(-1, DamageType::Generic));
    Head(deer).ReceiveDamage(HealthEventData(-500, DamageType::Generic));
    told = Sent("ChangeHealthRPC");
    ASSERT_EQ(told.size(), 4u) << "death is told at once";
    EXPECT_EQ(SentHealth(told[3]), 0.0f);
}

TEST_F(RoomTest, ChangesThatAreNotHitsReachTheOthersToo) {
    Engine::GameObject* deer = Spawn();
    // The fall enters through the hub and passes no hit box, so the call has to come from the
    // change of health itself. A landing speed of 30 costs 30 / 15 x 100 = 200 points, 180 after
    // resistance.
    Hub(deer).Land.Send(30.0f); // a deadly fall
    ASSERT_EQ(Hub(deer).Health.Get(), 0.0f);
    const auto told = Sent("ChangeHealthRPC");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(SentHealth(told[0]), 0.0f);
}

TEST_F(RoomTest, ForgedHealthCallsChangeNothingAndLeaveOneWarningEach) {
    Engine::GameObject* deer = Spawn();
    const Net::ActorNumber me = client().LocalActor();
    const auto other = static_cast<Net::ActorNumber>(me + 5);
    struct Case {
        const char* name;
        const char* method;
        Net::ActorNumber sender;
        Net::Values args;
    };
    // Ordered comparisons with NaN are false, so a range check that only looks for values out of
    // range would let it through.
    const float nan = std::nanf("");
    // Each entry breaks a single rule and is right otherwise, so a failure points at that rule.
    // The health calls with bad values come from the owner, and the damage calls come from another
    // actor, so that the sender is not the reason for their refusal.
    const Case cases[] = {
        {"health from a non-owner", "ChangeHealthRPC", other, {Value(10.0f)}},
        {"health that is not a number", "ChangeHealthRPC", me, {Value(nan)}},
        {"health of the wrong type", "ChangeHealthRPC", me, {Value(std::int32_t{10})}},
        {"healing through damage", "GiveDamageRPC", other, {Value(30.0f)}},
        {"zero damage", "GiveDamageRPC", other, {Value(0.0f)}},
        {"damage that is not a number", "GiveDamageRPC", other, {Value(nan)}},
        {"damage with two arguments", "GiveDamageRPC", other, {Value(-3.0f), Value(-3.0f)}},
        {"no arguments", "GiveDamageRPC", other, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each entry starts its count at zero, so entries()[0] can be taken as
        // the warning of this entry.
        Engine::LogCapture local;
        // Invoke returns true for refused calls as well, so its result says nothing about whether
        // the values were accepted.
        ASSERT_TRUE(Invoke(deer, c.method, c.sender, c.args));
        EXPECT_EQ(Hub(deer).Health.Get(), 100.0f);
        ASSERT_EQ(local.Count(Engine::LogLevel::Warning), 1);
        EXPECT_NE(local.entries()[0].text.find(c.method), std::string::npos);
        EXPECT_NE(local.entries()[0].text.find("actor " + std::to_string(c.sender)), std::string::npos);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(RoomTest, APeersHitIsAppliedOnceAndClampedAtAThousand) {
    Engine::GameObject* deer = Spawn();
    ASSERT_TRUE(
        Invoke(deer, "GiveDamageRPC", static_cast<Net::ActorNumber>(client().LocalActor() + 1), {Value(-10.0f)}));
    EXPECT_NEAR(Hub(deer).Health.Get(), 91.0f, 1e-4f) << "unscaled by hit boxes, resistance applies";
    ASSERT_TRUE(Invoke(deer, "ChangeHealthRPC", client().LocalActor(), {Value(100.0f)}));
    EXPECT_EQ(Hub(deer).Health.Get(), 100.0f) << "the owner's own word sets it";

    // The listener is added only now, so that seen holds the last hit and not the changes above.
    // It receives the change before resistance and before the stop at zero: -1000 arrives although
    // only 100 points can be lost.
    HealthEventData seen;
    Hub(deer).ChangeHealth.AddListener([&seen](const HealthEventData& d) { seen = d; });
    ASSERT_TRUE(
        Invoke(deer, "GiveDamageRPC", static_cast<Net::ActorNumber>(client().LocalActor() + 1), {Value(-1.0e6f)}));
    EXPECT_EQ(Hub(deer).Health.Get(), 0.0f);
    EXPECT_EQ(seen.Delta, -1000.0f) << "clamped before the vitals' rules";
}

TEST_F(RoomTest, ACopyWithoutAViewIsLocalAndAMissingViewReferenceLosesTheHit) {
    Engine::GameObject* local = BuildAnimal(); // never went through the network: viewId 0
    loop.Step(1, kFrame);
    // This costs 5 x 2 x 0.9 = 9 points at once, with no owner to ask and nobody to tell.
    Head(local).ReceiveDamage(HealthEventData(-5, DamageType::Generic));
    EXPECT_NEAR(Hub(local).Health.Get(), 91.0f, 1e-4f);
    EXPECT_TRUE(sent.empty());

    // A view with id 0 and no view reference are different cases: the hit above was applied
    // locally, while these two are dropped with an error.
    Head(local).ParentPhotonView = nullptr;
    Head(local).ReceiveDamage(HealthEventData(-5, DamageType::Generic));
    Head(local).ReceiveDamage(HealthEventData(-5, DamageType::Generic));
    EXPECT_NEAR(Hub(local).Health.Get(), 91.0f, 1e-4f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ParentPhotonView is null!"), 2) << "once per hit";
}

TEST_F(RoomTest, HitsOnTheDeadPushTheBodyPartAndChangeNoHealth) {
    for (const bool withView : {true, false}) {
        SCOPED_TRACE(withView ? "with a view" : "view reference missing");
        Engine::GameObject* deer = Spawn();
        Hub(deer).ChangeHealth.Try(HealthEventData(-500, DamageType::Generic));
        ASSERT_EQ(Hub(deer).Health.Get(), 0.0f);
        HitBox& head = Head(deer);
        if (!withView) head.ParentPhotonView = nullptr;
        // A kinematic body ignores forces and gravity adds speed of its own, so both are switched
        // off to let the velocity show the push alone.
        head.Rigidbody->SetIsKinematic(false);
        head.Rigidbody->SetUseGravity(false);
        // The log and the list of sent calls are shared by both turns of the loop, and the kill
        // above changes health too. The counts are therefore taken after it and compared with the
        // state after the hit.
        const int errors = log.Count(Engine::LogLevel::Error, "ParentPhotonView is null!");
        const std::size_t told = sent.size();
        head.ReceiveDamage(HealthEventData(-20, nullptr, {0, 1, 0}, {1, 0, 0}, 5.0f, DamageType::Generic));
        loop.Step(2, kFrame);
        EXPECT_GT(head.Rigidbody->velocity().x, 0.5f);
        EXPECT_EQ(Hub(deer).Health.Get(), 0.0f);
        EXPECT_EQ(sent.size(), told);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ParentPhotonView is null!"), errors)
            << "the dead take no damage, so no error";
    }
}

TEST_F(RoomTest, ADisabledHitBoxTakesNothing) {
    Engine::GameObject* deer = Spawn();
    // ReceiveDamage is called directly, which works on a disabled component too, so the refusal
    // has to sit in the method itself.
    Head(deer).SetEnabled(false);
    Head(deer).ReceiveDamage(HealthEventData(-20, DamageType::Generic));
    EXPECT_EQ(Hub(deer).Health.Get(), 100.0f);
}

// A test has to call Build first, since area and hub are null until then. The area is left
// inactive, and the test switches it on itself.
class AreaTest : public RoomTest {
protected:
    // A fire pit at the origin and a body standing in it; the hub on the body or on its parent.
    DamageArea* area = nullptr;
    EntityEventHandler* hub = nullptr;

    void Build(bool hubOnParent) {
        Engine::GameObject* fire = Engine::GameObject::Create("Fire");
        auto* volume = fire->AddComponent<Engine::BoxCollider>();
        volume->SetSize({2, 2, 2});
        volume->SetIsTrigger(true);
        area = fire->AddComponent<DamageArea>();
        Engine::GameObject* owner = Engine::GameObject::Create("Owner");
        // With hubOnParent the collider sits on a child and the hub one level above; otherwise
        // they share one object. Nothing else differs, so the two tests isolate where the area
        // looks for the hub.
        Engine::GameObject* body = hubOnParent ? Engine::GameObject::Create("Body", &owner->transform()) : owner;
        hub = owner->AddComponent<AIEventHandler>();
        // Regeneration would win points back while the seconds run and blur the measured loss.
        owner->AddComponent<AnimalVitals>()->m_HealthRegeneration.m_Enabled = false;
        body->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        // Being kinematic keeps gravity from pulling the body out of the volume.
        body->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        loop.Step(1, kFrame);
    }
};

TEST_F(AreaTest, AnActiveAreaHurtsThreeToFivePointsASecondBeforeResistance) {
    Build(false);
    Seconds(1.0);
    EXPECT_EQ(hub->Health.Get(), 100.0f) << "inactive at creation";
    area->Active = true;
    Seconds(2.0);
    const float lost = 100.0f - hub->Health.Get();
    // Two seconds at 3 to 5 points, less a tenth, give 5.4 to 9 points. The extra 0.1 on either
    // side leaves room for rounding.
    EXPECT_GE(lost, 2 * 3 * 0.9f - 0.1f);
    EXPECT_LE(lost, 2 * 5 * 0.9f + 0.1f);
}

TEST_F(AreaTest, AnAreaIgnoresCollidersWhoseHubIsOnAParent) {
    Build(true);
    area->Active = true;
    Seconds(1.0);
    EXPECT_EQ(hub->Health.Get(), 100.0f);
}

} // namespace
} // namespace Emberwild::VitalsTest
