// The third-person weapon of the player template as other clients see it.
#include "content/player/HeldItems.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/GameController.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/multiplayer/WeaponBow.h"
#include "tests/game/multiplayer/RoomFixture.h"

using namespace Engine;

namespace Emberwild::MultiplayerTest {
namespace {

using Net::Value;

// Spawns one player in an offline room and feeds its weapon view remote calls under any sender
// number. Results are read from three places: the weapon and its animator, the audio play log, and
// the list of calls the client sent.
class PlayerWeaponTest : public RoomFixture {
protected:
    // Added as a member initializer, so the audio system is in the world before the constructor
    // body spawns the player. The loopback output needs no sound device, and the play log is what
    // the tests count.
    AudioSystem& audio =
        loop.world().AddSystem<AudioSystem>(AudioDeviceSettings{.output = AudioDeviceSettings::Output::Loopback});
    std::vector<Net::SentRpc> sent;
    PlayerWeapon* weapon = nullptr;
    Net::NetworkView* view = nullptr;
    Net::ActorNumber owner = 0;

    // The surface database and the observer are set before the spawn, so both are in place when
    // the character appears. A constructor cannot use the ASSERT macros, so a failed spawn is
    // recorded with EXPECT and leaves weapon null; that is why each test asserts weapon first.
    PlayerWeaponTest() {
        GameController::SurfaceDatabase = Content::ShippedSurfaceDatabase();
        client().SetRpcSentObserver([this](const Net::SentRpc& call) { sent.push_back(call); });
        EXPECT_TRUE(client().SetOfflineMode(true));
        EXPECT_TRUE(client().JoinOrCreateRoom("weapons", {}));
        const auto info = client().Instantiate(Content::kPlayerTemplate, {}, Quaternion::Identity());
        NetworkObject* identity = info ? network.Find(info->views.front()) : nullptr;
        EXPECT_NE(identity, nullptr);
        if (!identity) return;
        auto* manager = identity->GetComponent<PlayerManager>();
        manager->characterModel->SetActive(true); // shown as on another client's screen
        weapon = manager->weaponManager.Get();
        view = identity->View();
        owner = client().LocalActor();
        Seconds(0.1);
    }
    ~PlayerWeaponTest() override { GameController::SurfaceDatabase = nullptr; }

    bool Shown(int index) const { return weapon->weapons[static_cast<std::size_t>(index)]->gameObject().activeSelf(); }
    // Hands the call straight to the view with a chosen sender, with no trip through the network.
    // InvokeRpc has to return true even for calls the weapon refuses, so a refusal shows as a
    // warning and not as a failed call. A failed ASSERT in here leaves only this helper, not the
    // test.
    void Call(const std::string& method, Net::Values args, Net::ActorNumber sender) {
        ASSERT_TRUE(view->InvokeRpc(method, args, Net::RpcInfo{sender, view->Id()}));
    }
    // Counts over the whole log since the fixture was built, not since the last call, so a test
    // that plays the same clip in two steps has to expect the sum.
    int Played(const std::string& prefix) const {
        int n = 0;
        for (const AudioPlayRecord& r : audio.playLog()) n += r.clip.starts_with(prefix);
        return n;
    }
};

// Nothing has been equipped yet, so the right sender alone is not enough: with no weapon in hand
// neither the flag, the animator nor the audio may change.
TEST_F(PlayerWeaponTest, EmptyHandsIgnoreFiringAndAiming) {
    ASSERT_NE(weapon, nullptr);
    Call("FireAnimRPC", {}, owner);
    Call("SetAimRPC", {Value(true)}, owner);
    EXPECT_FALSE(weapon->Aim);
    EXPECT_FALSE(weapon->animator->GetBool("Aim"));
    EXPECT_EQ(audio.playLog().size(), 0u);
}

TEST_F(PlayerWeaponTest, ANewWeaponShowsWhenTheAnimatorChangesWeaponsAndUnequippingHidesAtOnce) {
    ASSERT_NE(weapon, nullptr);
    const int pistol = Content::HeldIndex("Pistol");
    // The id and the animator's number change within the call, the number being the index plus
    // one, so index 2 would be sent as 3. The model waits for the animator to reach its
    // weapon-changing state, which takes some frames.
    Call("EquipWeaponRPC", {Value(std::int32_t{pistol})}, owner);
    EXPECT_EQ(weapon->WeaponID, pistol);
    EXPECT_EQ(weapon->animator->GetInteger("Weapon"), pistol + 1);
    EXPECT_FALSE(Shown(pistol)) << "not before the weapon-changing state";
    Seconds(0.1);
    EXPECT_TRUE(Shown(pistol));
    Call("SetAimRPC", {Value(true)}, owner);
    Call("FireAnimRPC", {}, owner);
    EXPECT_TRUE(weapon->animator->GetBool("Aim"));
    EXPECT_EQ(Played("Pistol Fire"), 1);
    // No time is stepped between this call and the next check, so hiding cannot depend on the
    // animator.
    Call("EquipWeaponRPC", {Value(std::int32_t{-1})}, owner);
    EXPECT_FALSE(Shown(pistol)) << "hidden at once";
}

TEST_F(PlayerWeaponTest, ABowFiredTwiceShowsItsArrowHalfASecondAfterTheLastShot) {
    ASSERT_NE(weapon, nullptr);
    const int bowIndex = Content::HeldIndex("Bow");
    Call("EquipWeaponRPC", {Value(std::int32_t{bowIndex})}, owner);
    Seconds(0.1);
    // The cast gives null if the table holds another kind of weapon at this index, and the test
    // stops there.
    auto* bow = dynamic_cast<WeaponBow*>(weapon->weapons[static_cast<std::size_t>(bowIndex)].Get());
    ASSERT_NE(bow, nullptr);
    EXPECT_TRUE(bow->arrow->activeSelf());
    // With the first shot at 0 s and the second at 0.3 s, the first check falls at 0.65 s: past
    // half a second from the first shot but only 0.35 s from the second, so a timer left running
    // from the first would show the arrow too early. At 0.85 s the second shot is 0.55 s old and
    // the arrow is back.
    Call("FireAnimRPC", {}, owner);
    EXPECT_FALSE(bow->arrow->activeSelf());
    Seconds(0.3);
    Call("FireAnimRPC", {}, owner);
    Seconds(0.35);
    EXPECT_FALSE(bow->arrow->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(bow->arrow->activeSelf());
}

TEST_F(PlayerWeaponTest, EffectsUseTheSurfaceOfTheirIndexAndTheDefaultForMinusOne) {
    ASSERT_NE(weapon, nullptr);
    // The last argument picks the surface, and the clip name starts with that surface's name: -1
    // falls back to the default, 4 is wood and 2 is stone.
    Call("HitFxRPC", {Value(Vector3{1, 0, 1}), Value(Quaternion::Identity()), Value(std::int32_t{-1})}, owner);
    Call("ChopFxRPC", {Value(Vector3{1, 0, 1}), Value(Quaternion::Identity()), Value(std::int32_t{4})}, owner);
    Call("BulletFxRPC", {Value(Vector3{1, 0, 1}), Value(Quaternion::Identity()), Value(std::int32_t{2})}, owner);
    EXPECT_EQ(Played("Default Hit"), 1);
    EXPECT_EQ(Played("Wood Chop"), 1);
    EXPECT_EQ(Played("Stone BulletImpact"), 1);
    EXPECT_NE(GameObject::Find("Default Hit"), nullptr) << "the burst is in the world";
}

TEST_F(PlayerWeaponTest, ForgedWeaponCallsAreRefusedWithOneWarningEach) {
    ASSERT_NE(weapon, nullptr);
    // Any number other than the owner's will do; it stands for another player in the room.
    const auto peer = static_cast<Net::ActorNumber>(owner + 4);
    const Value here(Vector3{1, 0, 1}), turn(Quaternion::Identity());
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        const char* method;
        Net::ActorNumber sender;
        Net::Values args;
    };
    // Each case breaks one rule and keeps the rest of the call valid, so its warning can be put
    // down to that rule. The character was spawned at the origin, which makes 500 units far, while
    // the valid point is about 1.4 units away.
    const Case cases[] = {
        {"a peer equips", "EquipWeaponRPC", peer, {Value(std::int32_t{1})}},
        {"a weapon past the table", "EquipWeaponRPC", owner, {Value(std::int32_t{10})}},
        {"below -1", "EquipWeaponRPC", owner, {Value(std::int32_t{-2})}},
        {"aim as a number", "SetAimRPC", owner, {Value(1.0f)}},
        {"a peer's effect", "HitFxRPC", peer, {here, turn, Value(std::int32_t{0})}},
        {"a surface past the list", "HitFxRPC", owner, {here, turn, Value(std::int32_t{7})}},
        {"a point that is not a number",
         "BulletFxRPC",
         owner,
         {Value(Vector3{nan, 0, 0}), turn, Value(std::int32_t{0})}},
        {"a far point", "ChopFxRPC", owner, {Value(Vector3{500, 0, 0}), turn, Value(std::int32_t{0})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case starts the count at zero, so exactly one warning must come
        // from this call.
        LogCapture local;
        Call(c.method, c.args, c.sender);
        ASSERT_EQ(local.Count(LogLevel::Warning), 1);
        EXPECT_NE(local.entries()[0].text.find(c.method), std::string::npos);
    }
    // Checked after all the cases: none of them may have equipped a weapon or played a sound.
    EXPECT_EQ(weapon->WeaponID, -1);
    EXPECT_EQ(audio.playLog().size(), 0u);

    LogCapture budget;
    // No time passes in the loop, so all 40 calls fall within one second: 30 play and the other 10
    // each leave a warning. The four effects refused above came at the same moment, so they must
    // not have used up any of the 30.
    for (int i = 0; i < 40; ++i) Call("HitFxRPC", {here, turn, Value(std::int32_t{0})}, owner);
    EXPECT_EQ(Played("Grass Hit"), PlayerWeapon::kMaxEffectsPerSecond);
    EXPECT_EQ(budget.Count(LogLevel::Warning, "more than 30 effects"), 10);
}

TEST_F(PlayerWeaponTest, TheOwnersCallsGoToTheOthers) {
    ASSERT_NE(weapon, nullptr);
    // The owner's methods change the local state directly and send the call to the others only,
    // which is why the id and the aim flag can be read here without any call coming back.
    weapon->EquipWeapon(3);
    weapon->SetAim(true);
    weapon->FireAnim();
    weapon->SendEffect(PlayerWeapon::Effect::Bullet, {1, 2, 3}, Quaternion::Identity(), 5);
    std::vector<std::string> methods;
    // The observer sees what the whole client sends, so the list is narrowed to this view. The
    // comparison below is exact in order and number, so an extra call on the view fails it too.
    for (const Net::SentRpc& call : sent)
        if (call.view == view->Id()) {
            methods.push_back(call.method);
            EXPECT_EQ(call.target, Net::RpcTarget::Others);
        }
    EXPECT_EQ(methods, (std::vector<std::string>{"EquipWeaponRPC", "SetAimRPC", "FireAnimRPC", "BulletFxRPC"}));
    EXPECT_EQ(weapon->WeaponID, 3);
    EXPECT_TRUE(weapon->Aim);
}

} // namespace
} // namespace Emberwild::MultiplayerTest
