/*
 * Checks how PlayerInputHandler turns buttons and stick axes into activities and values on the
 * player's hub. A test sets the stick or calls ButtonAction, steps frames and reads the hub. Run
 * and Aim are read after a frame has passed, while Crouch and the interact flag already change
 * inside the ButtonAction call.
 */
#include "engine/input/InputSystem.h"
#include "game/player/PlayerInputHandler.h"
#include "tests/game/player/MovementFixture.h"

using namespace Engine;

namespace Emberwild::PlayerTest {
namespace {

class InputFixture : public MovementFixture {
protected:
    InputFixture() {
        handler = GameObject::Create("PlayerInput")->AddComponent<PlayerInputHandler>();
        handler->SetPlayer(hub);
        // This tryer lets Aim start whenever it is asked, so the test sees the handler's own
        // condition.
        hub->Aim.AddStartTryer([] { return true; });
        Settle();
    }
    void Stick(float x, float y) {
        input.input().SetAxisInput("Horizontal", x);
        input.input().SetAxisInput("Vertical", y);
    }

    InputSystem& input = loop.world().AddSystem<InputSystem>();
    PlayerInputHandler* handler = nullptr;
};

TEST_F(InputFixture, RunHeldMovesForwardEvenWithTheStickBackAndItsReleaseStopsAtOnce) {
    // The stick stays fully back for the whole test, yet the held run button makes the forward
    // input 1.
    Stick(0.0f, -1.0f);
    handler->ButtonAction("Run", true);
    Frames(2);
    EXPECT_FLOAT_EQ(hub->MovementInput.Get().y, 1.0f);
    EXPECT_TRUE(hub->Run.Active());
    handler->ButtonAction("Run", false);
    Frames(1);
    EXPECT_FALSE(hub->Run.Active());
}

TEST_F(InputFixture, AimStartsOnlyWhileAttackIsHeldToo) {
    handler->ButtonAction("Aim", true);
    Frames(1);
    EXPECT_FALSE(hub->Aim.Active());
    handler->ButtonAction("Attack", true);
    Frames(1);
    EXPECT_TRUE(hub->Aim.Active());
    handler->ButtonAction("Attack", false);
    Frames(1);
    EXPECT_TRUE(hub->Aim.Active()) << "aim held alone keeps the state";
    handler->ButtonAction("Aim", false);
    Frames(1);
    EXPECT_FALSE(hub->Aim.Active());
}

TEST_F(InputFixture, InteractFiresOncePerPress) {
    int fired = 0;
    hub->InteractOnce.AddListener([&] { ++fired; });
    handler->ButtonAction("Interact", true);
    // The button stays down for ten frames: the one-time event must not repeat, while the
    // continuous flag stays set.
    Frames(10);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(hub->InteractContinuously.Get());
    handler->ButtonAction("Interact", false);
    EXPECT_FALSE(hub->InteractContinuously.Get());
}

// A release refused because it came too soon is retried while the button stays up.
TEST_F(InputFixture, AnEarlyCrouchReleaseIsRetriedUntilItSucceeds) {
    handler->ButtonAction("Crouch", true);
    ASSERT_TRUE(hub->Crouch.Active());
    handler->ButtonAction("Crouch", false);
    EXPECT_TRUE(hub->Crouch.Active()) << "refused within the toggle interval";
    // Half a second outlasts the 0.3 s toggle interval. Nothing calls ButtonAction again, so the
    // stop comes from the handler's retry.
    Seconds(0.5);
    EXPECT_FALSE(hub->Crouch.Active());
}

TEST_F(InputFixture, UnknownButtonsAreLoggedAndIgnored) {
    EXPECT_FALSE(handler->ButtonAction("Fly", true));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[PlayerInputHandler] - Unknown button 'Fly'"));
}

TEST_F(InputFixture, ALockedViewFeedsNoMovement) {
    Stick(0.0f, 1.0f);
    Frames(2);
    EXPECT_GT(hub->MovementInput.Get().y, 0.0f);
    // The stick is still pushed forward, so the zero below comes from the lock and replaces a
    // movement that was already flowing.
    hub->ViewLocked.Set(true);
    Frames(1);
    EXPECT_EQ(hub->MovementInput.Get(), Vector2::Zero());
}

} // namespace
} // namespace Emberwild::PlayerTest
