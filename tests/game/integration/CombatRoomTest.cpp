// Hurting and dying across a real room: the game runs in this process as
// one client, raw test clients play the others.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameRoom.h"
#include "content/creatures/CreatureTemplates.h"
#include "content/player/HeldItems.h"
#include "content/player/PlayerTemplate.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/GameController.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/vitals/EntityDeathHandler.h"
#include "game/vitals/HitBox.h"

namespace Emberwild::IntegrationTest {
namespace {

using CombatRoom = GameRoom;

TEST_F(CombatRoom, APeersHitReachesTheOwnerOnceAndEveryoneSeesTheNewHealth) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const Net::ViewId deer = GameSpawns(Content::kDeerTemplate);
    ASSERT_NE(deer, 0);
    // The listeners go in before the hit is sent, so the answer cannot slip past unrecorded.
    for (TestClient* peer : peers) Listen(*peer, deer, "ChangeHealthRPC");
    hunter.client.RpcToPlayer(deer, "GiveDamageRPC", game().LocalActor(), {Value(-10.0f)});
    // Both peers must have heard something before their first entries are read below. The hit of
    // 10 costs the deer 9, since the owner's copy takes 0.9 of it: 100 - 10 * 0.9 = 91.
    ASSERT_TRUE(Pump([&] { return !Healths(watcher).empty() && !Healths(hunter).empty(); }));
    EXPECT_NEAR(Spawned(deer)->Health.Get(), 91.0f, 1e-3f);
    EXPECT_NEAR(Healths(watcher)[0], 91.0f, 1e-3f);
    EXPECT_NEAR(Healths(hunter)[0], 91.0f, 1e-3f);
    // A peer may not set health: the owner's copy keeps it and warns.
    watcher.client.Rpc(deer, "ChangeHealthRPC", Net::RpcTarget::Others, {Value(1.0f)});
    // Waiting for the warning proves that the forged call arrived and was refused. Reading the
    // health without it could pass merely because the message was still on its way.
    ASSERT_TRUE(Pump([&] { return log.Count(Engine::LogLevel::Warning, "\"ChangeHealthRPC\" from actor") == 1; }));
    EXPECT_NEAR(Spawned(deer)->Health.Get(), 91.0f, 1e-3f);
}

TEST_F(CombatRoom, HittingAPeersAnimalAsksItsOwnerAndWaitsForTheAnswer) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter(true)); // animals are the master's: the peer hosts
    // The peer creates the deer, so it owns the animal and the game holds a copy. The hit below
    // therefore has to travel to the hunter.
    const auto info = hunter.client.Instantiate(Content::kDeerTemplate, {0, 0, 0}, Engine::Quaternion::Identity());
    ASSERT_TRUE(info);
    const Net::ViewId deer = info->views.front();
    Listen(hunter, deer, "GiveDamageRPC");
    ASSERT_TRUE(Pump([&] { return Spawned(deer) != nullptr; }));
    PumpFrames(2);
    // The head is picked by name because its damage differs from that of the other hit boxes, and
    // the request sent below depends on it.
    HitBox* head = nullptr;
    for (HitBox* box : Spawned(deer)->GetComponentsInChildren<HitBox>())
        if (box->gameObject().name() == "Head") head = box;
    ASSERT_NE(head, nullptr);
    head->ReceiveDamage(HealthEventData(-20, DamageType::Generic));
    // Nothing is pumped between the hit and this check, so no answer can have arrived and a
    // changed health could only come from the game itself.
    EXPECT_EQ(Spawned(deer)->Health.Get(), 100.0f) << "nothing changes before the owner answers";
    ASSERT_TRUE(Pump([&] { return !hunter.ArgsOf("GiveDamageRPC").empty(); }));
    // The head doubles the hit before it is sent: -20 becomes -40. The 0.9 seen in the test above
    // is not in the request, so that share is left to the owner.
    EXPECT_EQ(hunter.ArgsOf("GiveDamageRPC"), (Net::Values{Value(-40.0f)}));
    EXPECT_TRUE(watcher.SendersOf("GiveDamageRPC").empty()) << "to the owner only";
    // The hunter answers as the owner would after its own reduction: 100 - 40 * 0.9 = 64. The copy
    // takes this number as it stands.
    hunter.client.Rpc(deer, "ChangeHealthRPC", Net::RpcTarget::Others, {Value(64.0f)});
    ASSERT_TRUE(Pump([&] { return Spawned(deer)->Health.Get() == 64.0f; }));
}

TEST_F(CombatRoom, ACannibalKilledByAPeerDiesEverywhereAndGoesWithItsOwnersRemoval) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const Net::ViewId cannibal = GameSpawns(Content::kCannibalTemplate);
    ASSERT_NE(cannibal, 0);
    // The timer is shortened so that the body's removal falls within the wait at the end of the
    // test.
    Spawned(cannibal)->GetComponent<EntityDeathHandler>()->m_DestroyTimer = 1.0f;
    for (TestClient* peer : peers) {
        Listen(*peer, cannibal, "ChangeHealthRPC");
        Listen(*peer, cannibal, "RpcDie");
    }
    // Far more than the full health, so the result also shows the lower bound: the peers hear 0,
    // not a negative number.
    hunter.client.RpcToPlayer(cannibal, "GiveDamageRPC", game().LocalActor(), {Value(-5000.0f)});
    // Death and health travel as separate calls, so the wait covers both before either is checked.
    ASSERT_TRUE(Pump([&] { return !watcher.SendersOf("RpcDie").empty() && !Healths(watcher).empty(); }));
    EXPECT_EQ(Healths(watcher).back(), 0.0f);
    // Comparing the whole list checks two things at once: the death was told a single time, and it
    // came from the owner, not from the peer that fired.
    EXPECT_EQ(watcher.SendersOf("RpcDie"), std::vector<Net::ActorNumber>{game().LocalActor()});
    EXPECT_TRUE(Spawned(cannibal)->GetComponent<EntityDeathHandler>()->IsDead());
    // The owner's removal has to reach both peers, and the game must have dropped its own view by
    // then.
    ASSERT_TRUE(Pump([&] { return !watcher.client.View(cannibal) && !hunter.client.View(cannibal); }));
    EXPECT_EQ(network.Find(cannibal), nullptr);
}

TEST_F(CombatRoom, TheOwnersWeaponCallsDriveItsCopyOnTheOtherClients) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    // The hunter owns this player, so the game's side holds the copy that the calls below drive.
    const auto info = hunter.client.Instantiate(Content::kPlayerTemplate, {0, 0, 0}, Engine::Quaternion::Identity());
    ASSERT_TRUE(info);
    const Net::ViewId player = info->views.front();
    ASSERT_TRUE(Pump([&] { return network.Find(player) != nullptr; }));
    PlayerWeapon* copy = network.Find(player)->GetComponent<PlayerManager>()->weaponManager.Get();
    const int pistol = Content::HeldIndex("Pistol");
    // The equip call goes first because aiming and firing act on the weapon in hand.
    hunter.client.Rpc(player, "EquipWeaponRPC", Net::RpcTarget::Others, {Value(std::int32_t{pistol})});
    hunter.client.Rpc(player, "SetAimRPC", Net::RpcTarget::Others, {Value(true)});
    hunter.client.Rpc(player, "FireAnimRPC", Net::RpcTarget::Others);
    // Aim is sent after the equip call, so once it has arrived the weapon number can be checked as
    // well. The ten frames further down give the shot and the weapon's object time to follow.
    ASSERT_TRUE(Pump([&] { return copy->Aim; }));
    EXPECT_EQ(copy->WeaponID, pistol);
    PumpFrames(10);
    EXPECT_TRUE(copy->weapons[static_cast<std::size_t>(pistol)]->gameObject().activeSelf());
    bool fired = false;
    // Matched by the start of the name, so a clip with a longer name that begins this way counts
    // too.
    for (const Engine::AudioPlayRecord& r : audio.playLog()) fired = fired || r.clip.starts_with("Pistol Fire");
    EXPECT_TRUE(fired);
    // Weapon 1 is requested by a peer that does not own the player. The warning shows that the
    // call arrived, so the unchanged number afterwards means a refusal and not a delay.
    watcher.client.Rpc(player, "EquipWeaponRPC", Net::RpcTarget::Others, {Value(std::int32_t{1})});
    ASSERT_TRUE(Pump([&] { return log.Count(Engine::LogLevel::Warning, "\"EquipWeaponRPC\" from actor") == 1; }));
    EXPECT_EQ(copy->WeaponID, pistol) << "only the owner drives it";
}

TEST_F(CombatRoom, APlayerJoiningLaterIsToldTheHealthOfAWoundedAnimalOnly) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const Net::ViewId wounded = GameSpawns(Content::kDeerTemplate);
    const Net::ViewId untouched = GameSpawns(Content::kDeerTemplate);
    ASSERT_NE(wounded, 0);
    ASSERT_NE(untouched, 0);
    // The wound is dealt and applied before the late client exists, so that client can learn of it
    // only by being told on joining.
    hunter.client.RpcToPlayer(wounded, "GiveDamageRPC", game().LocalActor(), {Value(-10.0f)});
    ASSERT_TRUE(Pump([&] { return Spawned(wounded)->Health.Get() < 100.0f; }));
    TestClient late(server.Port(), "late");
    // The factory is set before connecting because the animals' views are made while joining. Each
    // view gets its listener as it is created, in time for a health message that follows it.
    late.client.SetInstantiateFactory(
        [&late, this](const Net::InstantiationInfo& info) { Listen(late, info.views.front(), "ChangeHealthRPC"); });
    // peers holds plain pointers and late is a local, so the entry is taken out again at the end,
    // before late is destroyed.
    peers.push_back(&late);
    late.client.ConnectUsingSettings();
    ASSERT_TRUE(Pump([&] { return late.connected; }));
    late.client.JoinOrCreateRoom("combat", {});
    ASSERT_TRUE(Pump([&] { return !late.rpcs.empty(); }));
    // The first message ends the wait above. These extra frames give a second, unwanted one time
    // to arrive, so that the count of one means something.
    PumpFrames(20);
    ASSERT_EQ(late.rpcs.size(), 1u) << "nothing for the animal at full health";
    EXPECT_EQ(late.rpcs[0].view, wounded);
    EXPECT_NEAR(*late.rpcs[0].args.at(0).Get<float>(), 91.0f, 1e-3f);
    peers.pop_back();
}

// A scene object has no owner: the master decides its health, whoever hits it.
TEST_F(CombatRoom, HitsOnASceneObjectGoToTheMaster) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter(true));
    ASSERT_TRUE(hunter.client.IsMasterClient());
    ASSERT_NE(game().AddSceneView(NetTest::kSceneView), nullptr);
    Listen(hunter, NetTest::kSceneView, "GiveDamageRPC");
    // Made from the template directly and not through the network client, so the deer gets no
    // owner. It is tied to the scene view by hand before its first frames run.
    Engine::GameObject* deer =
        Engine::Templates::Instantiate(Content::kDeerTemplate, {}, Engine::Quaternion::Identity());
    deer->GetComponent<NetworkObject>()->viewId = NetTest::kSceneView;
    PumpFrames(2);
    EntityEventHandler* hub = deer->GetComponent<EntityEventHandler>();
    deer->GetComponentInChildren<HitBox>()->ReceiveDamage(HealthEventData(-10, DamageType::Generic));
    ASSERT_TRUE(Pump([&] { return !hunter.ArgsOf("GiveDamageRPC").empty(); }));
    EXPECT_EQ(hub->Health.Get(), 100.0f) << "a client that is not the master applies nothing itself";
    // The watcher's 5 is sent ahead of the master's 80. Once 80 is in place, the single warning
    // shows that the first was turned down and the second was not.
    watcher.client.Rpc(NetTest::kSceneView, "ChangeHealthRPC", Net::RpcTarget::Others, {Value(5.0f)});
    hunter.client.Rpc(NetTest::kSceneView, "ChangeHealthRPC", Net::RpcTarget::Others, {Value(80.0f)});
    ASSERT_TRUE(Pump([&] { return hub->Health.Get() == 80.0f; }));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"ChangeHealthRPC\" from actor"), 1) << "the watcher is refused";
}

class FloodedRoom : public CombatRoom {
protected:
    // Each peer may send its 250 calls; answering all 500 would cut the owner off.
    FloodedRoom() : CombatRoom("rpc_rate = 100\nrpc_burst = 200") {}
};

TEST_F(FloodedRoom, FiveHundredHitsInASecondDoNotGetTheOwnerCutOff) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const Net::ViewId deer = GameSpawns(Content::kDeerTemplate);
    ASSERT_NE(deer, 0);
    for (TestClient* peer : peers) Listen(*peer, deer, "ChangeHealthRPC");
    // Two peers send 5 hits in each of 50 rounds, 250 apiece and 500 together. The sleeps alone
    // spread this over 50 * 18 ms = 0.9 s, so a peer's allowance is about 200 + 0.9 * 100 = 290
    // calls: enough for its own hits, too little for 500 answers.
    for (int i = 0; i < 50; ++i) {
        for (TestClient* peer : peers)
            for (int k = 0; k < 5; ++k)
                peer->client.RpcToPlayer(deer, "GiveDamageRPC", game().LocalActor(), {Value(-0.01f)});
        PumpFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(18));
    }
    // Each hit costs 0.01 * 0.9 = 0.009, so 500 leave 95.5 and the limit of 95.509 is passed only
    // with the last of them. Leaving the room also ends the wait, and is tested first so that the
    // deer is not looked up after a cut-off.
    ASSERT_TRUE(Pump([&] { return !game().InRoom() || Spawned(deer)->Health.Get() < 100.0f - 499 * 0.009f; }));
    PumpFrames(30);
    ASSERT_TRUE(game().InRoom()) << "the owner is still in the room";
    EXPECT_TRUE(hunter.client.InRoom());
    EXPECT_NEAR(Spawned(deer)->Health.Get(), 100.0f - 500 * 0.009f, 0.01f) << "every hit was applied";
    // Answers are spaced out, so the last hits may still be unreported here. The wait ends when
    // the latest number heard equals the owner's exactly.
    EXPECT_TRUE(Pump([&] { return Healths(watcher).back() == Spawned(deer)->Health.Get(); }))
        << "the last word is the final health";
    // About a second of hits at ten answers a second gives some ten messages; 40 leaves room for a
    // slow machine and is still far below one per hit.
    EXPECT_LT(Healths(watcher).size(), 40u) << "answered at most every tenth of a second";
}

} // namespace
} // namespace Emberwild::IntegrationTest
