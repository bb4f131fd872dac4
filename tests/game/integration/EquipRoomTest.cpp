// What the other players are told of the held item: the game holds and uses
// it in this process, raw test clients are the other players.
#include <gtest/gtest.h>

#include "GameRoom.h"
#include "content/player/HeldItems.h"
#include "content/player/PlayerTemplate.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "game/items/SavableItem.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/player/SurfaceDatabase.h"
#include "game/player/SurfaceIdentity.h"
#include "game/player/fp/FPHitscan.h"
#include "game/player/fp/FPManager.h"
#include "game/vitals/HitBox.h"
#include "game/world/RaycastManager.h"
#include "tests/game/items/ItemFixtures.h"

namespace Emberwild::IntegrationTest {
namespace {

// SpawnOwnPlayer fills the pointers below, and it has to follow Enter because it spawns the
// character through the room. Both tests therefore run in the order Enter, SpawnOwnPlayer, Hold,
// then the player's action.
class EquipRoom : public GameRoom {
protected:
    // This destructor runs before the base fixture's members are destroyed, so the static pointer
    // is cleared while the world that owns the hub still exists and never dangles into the next
    // test.
    ~EquipRoom() override { GameController::LocalPlayer = nullptr; }

    // The game's own character, set up as the room's controller sets up the
    // local one: its world camera in the head, looking along +Z.
    bool SpawnOwnPlayer() {
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        // A box one unit high centred at y = -0.5 has its top at y = 0, the height at which
        // GameSpawns places the character.
        ground->AddComponent<Engine::BoxCollider>()->SetSize({50.0f, 1.0f, 50.0f});
        const Net::ViewId view = GameSpawns(Content::kPlayerTemplate);
        // GameSpawns returns 0 when the spawn was refused, and the lookup is skipped then, so a
        // failed spawn and a missing manager leave through the same return.
        PlayerManager* manager = view ? network.Find(view)->GetComponent<PlayerManager>() : nullptr;
        if (!manager) return false;
        player = view;
        hub = manager->playerEventHandler.Get();
        GameController::LocalPlayer = hub;
        // The camera is a child of the character's camera root and so moves with the head. The
        // raycast manager and the first person manager get this same camera, which lets a test
        // steer both by turning one transform.
        Engine::GameObject* eye = Engine::GameObject::Create("World Camera", manager->worldCameraRoot.Get());
        camera = eye->AddComponent<Engine::Camera>();
        camera->nearClipPlane = 0.05f;
        manager->raycastManager->WorldCamera = camera;
        fp = hub->GetComponentInChildren<FPManager>(true);
        if (!fp) return false;
        fp->WorldCamera = camera;
        // Recording begins here, before an item is held, so the first equip call is caught as
        // well. Listen uses the peer's copy of the view at once, which is why GameSpawns waits for
        // the copies first.
        for (TestClient* peer : peers)
            for (const char* method : {"EquipWeaponRPC", "SetAimRPC", "FireAnimRPC", "ChopFxRPC", "BulletFxRPC"})
                Listen(*peer, view, method);
        // Thirty frames of 1/60 s give the body half a simulated second to settle, so eye
        // positions read afterwards are those of a standing character.
        PumpFrames(30); // standing
        return true;
    }
    // Puts the item in hand and waits out the draw.
    void Hold(const char* name, float durability) {
        // The durability is passed as both the current and the full value, so the item starts
        // unworn.
        const auto data = Testing::MakeItem(name, 1, {Testing::Durability(durability, durability)});
        // A failed assertion here leaves Hold but not the calling test, which then goes on to its
        // own checks.
        ASSERT_TRUE(hub->ChangeEquippedItem.Try(std::make_shared<SavableItem>(data, 1), true));
        PumpFrames(60);
    }
    static int Count(const TestClient& peer, const std::string& method) {
        return static_cast<int>(peer.SendersOf(method).size());
    }

    Net::ViewId player = 0;
    PlayerEventHandler* hub = nullptr;
    Engine::Camera* camera = nullptr;
    FPManager* fp = nullptr;
};

TEST_F(EquipRoom, OthersAreToldWhatIsHeldAimedAndSwungAndWhereItChoppedStone) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(SpawnOwnPlayer());
    // The eye is read after the character has settled, because the rock is placed relative to it.
    const Engine::Vector3 eye = camera->transform().position();
    Engine::GameObject* rock = Engine::GameObject::Create("Rock");
    // The character looks along +Z, so the rock is straight ahead. Its centre is 1.0 away and half
    // its depth is 0.3, which puts the near face at 1.0 - 0.3 = 0.7 from the eye, the distance
    // expected of the chop.
    rock->transform().SetPosition(eye + Engine::Vector3{0.0f, 0.0f, 1.0f});
    rock->AddComponent<Engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    rock->AddComponent<SurfaceIdentity>(Content::kStoneTexture);

    Hold("Stone Axe", 60.0f);
    // Both peers have to hear of the item before its arguments are read, since the calls arrive
    // some frames after the change.
    ASSERT_TRUE(Pump([&] { return Count(hunter, "EquipWeaponRPC") > 0 && Count(watcher, "EquipWeaponRPC") > 0; }));
    EXPECT_EQ(hunter.ArgsOf("EquipWeaponRPC"), (Net::Values{Value(std::int32_t{Content::HeldIndex("Stone Axe")})}));

    ASSERT_TRUE(hub->Aim.TryStart());
    ASSERT_TRUE(Pump([&] { return Count(watcher, "SetAimRPC") > 0; }));
    EXPECT_EQ(watcher.ArgsOf("SetAimRPC"), (Net::Values{Value(true)}));
    // The aim is ended before the attack, so the axe is swung from the normal stance.
    hub->Aim.ForceStop();

    ASSERT_TRUE(hub->AttackOnce.Try());
    ASSERT_TRUE(Pump([&] { return Count(hunter, "ChopFxRPC") > 0; }));
    // The chop has arrived by now, so the count shows that one attack led to exactly one swing
    // message.
    EXPECT_EQ(Count(hunter, "FireAnimRPC"), 1);
    const Net::Values chop = hunter.ArgsOf("ChopFxRPC");
    // The size is asserted first because the checks below index into the list: element 0 is the
    // point of contact and element 2 the surface's index.
    ASSERT_EQ(chop.size(), 3u);
    const SurfaceDatabase& surfaces = *GameController::SurfaceDatabase;
    // No list position equals -2, so if none of the surfaces has the stone texture, the comparison
    // below cannot succeed through a real index such as 0.
    int stone = -2;
    for (std::size_t i = 0; i < surfaces.m_Surfaces.size(); ++i)
        if (surfaces.m_Surfaces[i].HasTexture(Content::kStoneTexture)) stone = static_cast<int>(i);
    EXPECT_EQ(chop[2], Value(std::int32_t{stone})) << "the receivers play the stone's chop";
    EXPECT_NEAR(chop[0].Get<Engine::Vector3>()->z, eye.z + 0.7f, 0.05f) << "where the ray met the rock's face";
}

// The pistol at the head of another player's character: the owner is asked
// for twice the fall-off damage, and nobody else hears of it.
TEST_F(EquipRoom, APistolHeadShotAsksTheCharactersOwnerForTwiceTheFallOffDamage) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(SpawnOwnPlayer());
    // The hunter's client creates this character, which makes the hunter its owner while the game
    // and the watcher hold copies. It stands six units ahead, turned by 180 degrees to face the
    // shooter.
    const auto target = hunter.client.Instantiate(Content::kPlayerTemplate, {0.0f, 0.0f, 6.0f},
                                                  Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    ASSERT_TRUE(target);
    const Net::ViewId character = target->views.front();
    // The game needs its copy to aim at, and Listen needs the copies of both peers, so all three
    // are waited for.
    ASSERT_TRUE(
        Pump([&] { return Spawned(character) && hunter.client.View(character) && watcher.client.View(character); }));
    Listen(hunter, character, "GiveDamageRPC");
    Listen(watcher, character, "GiveDamageRPC");
    PumpFrames(5);
    HitBox* head = nullptr;
    // A character carries several hit boxes, and the head is told apart by the name of its object.
    for (HitBox* box : Spawned(character)->GetComponentsInChildren<HitBox>())
        if (box->gameObject().name() == "Head") head = box;
    ASSERT_NE(head, nullptr);

    Hold("Pistol", 200.0f);
    // The equipped weapon exists as such only after Hold has waited out the draw. The cast gives
    // null if the weapon is of another kind, and the next line stops the test then.
    FPHitscan* pistol = dynamic_cast<FPHitscan*>(fp->EquippedWeapon());
    ASSERT_NE(pistol, nullptr);
    // With both spreads at zero the shot follows the camera's line, so its distance can be
    // measured in advance with a single ray.
    pistol->m_NormalSpread = pistol->m_AimSpread = 0.0f;
    const Engine::Vector3 eye = camera->transform().position();
    const Engine::Vector3 aim = head->transform().position() - eye;
    camera->transform().SetRotation(Engine::Quaternion::LookRotation(aim));
    Engine::RaycastHit hit;
    // The measuring ray uses the weapon's own range and mask and ignores triggers. It has to meet
    // the head first, or the distance would belong to another part of the body.
    ASSERT_TRUE(Engine::Physics::Raycast(eye, aim, hit, pistol->m_MaxDistance, pistol->m_Mask,
                                         Engine::QueryTriggerInteraction::Ignore));
    ASSERT_EQ(hit.collider->gameObject().GetComponent<HitBox>(), head) << "the body's capsule is not in the way";
    // The expected request is minus twice this value, since harm is sent as a negative change: a
    // fall-off damage of 20 would arrive as -40.
    const float falloff = pistol->m_RayImpact.GetDamageAtDistance(hit.distance, pistol->m_MaxDistance);

    ASSERT_TRUE(hub->AttackOnce.Try());
    ASSERT_TRUE(Pump([&] { return !hunter.ArgsOf("GiveDamageRPC").empty(); }));
    const Net::Values damage = hunter.ArgsOf("GiveDamageRPC");
    ASSERT_FALSE(damage.empty());
    // The head bobs a hair between the measure and the shot.
    EXPECT_NEAR(*damage[0].Get<float>(), -2.0f * falloff, 0.05f);
    // A call that should not come can be ruled out only after giving it time, so ten more frames
    // run before the watcher's records are read.
    PumpFrames(10);
    EXPECT_TRUE(watcher.SendersOf("GiveDamageRPC").empty()) << "to the owner alone";
    EXPECT_EQ(Count(watcher, "BulletFxRPC"), 1) << "the others see the impact";
}

} // namespace
} // namespace Emberwild::IntegrationTest
