/*
 * Simulated pointer and touch input drives the UI event system, and the tests check which widget
 * is hit, which handlers run and in what order. The fixture supplies an Ok button covering x 100
 * to 300 and y 100 to 150 and counts its clicks; further widgets are laid over or beside it.
 * Recorded widgets write lines such as "down From" to the shared log. Calls made straight on input
 * are followed by Frame(), which lets the event system act on them.
 */
#include "WidgetFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchArea.h"

using namespace Engine;
using namespace Engine::Testing;
using Events = std::vector<std::string>;

namespace {

class EventSystemTest : public WidgetTest {
protected:
    // Created while the fixture is constructed, so widgets added by a test come later and lie on
    // top of it.
    GameObject* buttonObject = Widget("Ok", 100, 100, 200, 50);
    Button* button = buttonObject->AddComponent<Button>();
    int clicks = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        button->onClick.AddListener(this, [this] { ++clicks; });
    }
};

} // namespace

TEST_F(EventSystemTest, PressAndReleaseOverAButtonClicksOnceAndOutsideNever) {
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    Tap({50, 50}); // outside
    Press({150, 120});
    Release({500, 500}); // released elsewhere
    Press({500, 500});
    Release({150, 120}); // pressed elsewhere
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsThePressThrough) {
    GameObject* cover = Widget("Cover", 0, 0, 800, 600);
    Frame();
    Tap({150, 120});
    EXPECT_EQ(clicks, 0); // the cover is on top and takes the press
    auto* group = cover->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    // Blocking is switched back on before the cover is hidden, so the second click can come only
    // from skipping an inactive object, not from a group that lets presses through.
    group->blocksRaycasts = true;
    cover->SetActive(false);
    Tap({150, 120});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, NonInteractableGroupBlocksButDoesNotClick) {
    buttonObject->AddComponent<CanvasGroup>()->interactable = false;
    Tap({150, 120});
    EXPECT_EQ(clicks, 0);
    // The button is still what the raycast finds, so the press stops here and does not reach a
    // widget behind it.
    EXPECT_EQ(events->Raycast({150, 120}), buttonObject);
}

TEST_F(EventSystemTest, ListenerRemovingAllListenersDuringTheClickIsSafe) {
    int later = 0;
    // Both listeners run on the first tap although one clears the list in the middle of the
    // invocation. The second tap finds nobody, so both counts stay at 1.
    button->onClick.AddListener(&later, [&] {
        ++later;
        button->onClick.RemoveAllListeners();
    });
    Tap({150, 120});
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(EventSystemTest, DragStaysWithItsOriginAndReportsTheWidgetUnderThePointerAtTheEnd) {
    GameObject* from = Widget("From", 400, 100, 100, 100);
    GameObject* to = Widget("To", 600, 100, 100, 100);
    GameObject* picture = Widget("Dragged", 0, 0, 100, 100); // follows the pointer over everything
    // The picture is moved under the pointer before each move; if it blocked raycasts, it would be
    // hit in place of To and take the drop.
    picture->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EventRecorder* origin = Record(from);
    Record(to);
    Press({450, 150});
    picture->GetComponent<RectTransform>()->SetScreenPosition({500, 150});
    // Fifty units is past the drag threshold, so this one move gives both "begin" and the first
    // "drag"; the next move gives the second.
    MoveTo({500, 150});
    picture->GetComponent<RectTransform>()->SetScreenPosition({650, 150});
    MoveTo({650, 150});
    Release({650, 150});
    // The release goes to From, where the press began, although the pointer is over To. The drop
    // comes before the end, so To has already been served when From's end handler runs.
    EXPECT_EQ(log, (Events{"select From", "down From", "begin From", "drag From", "drag From", "up From", "drop To",
                           "end From"}));
    EXPECT_EQ(origin->underAtEnd, "To");
}

TEST_F(EventSystemTest, ADragSuppressesTheClickEvenWhenReleasedOnTheSameWidget) {
    GameObject* slot = Widget("Slot", 400, 100, 200, 200);
    Record(slot);
    Press({450, 150});
    // Thirty units starts a drag, which cancels the click even though the release is still inside
    // Slot; the five units further down do not.
    MoveTo({480, 150});
    Release({470, 150});
    EXPECT_EQ(std::count(log.begin(), log.end(), "click Slot"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end Slot"), 1);
    log.clear();
    Press({450, 150});
    MoveTo({455, 150}); // under the drag threshold
    Release({455, 150});
    EXPECT_EQ(std::count(log.begin(), log.end(), "click Slot"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin Slot"), 0);
}

TEST_F(EventSystemTest, HitTestingPassesThroughIconsToTheSlotThatTakesEvents) {
    GameObject* slot = Widget("Slot", 400, 100, 100, 100);
    GameObject* icon = Widget("Icon", 10, 10, 80, 80, slot); // hit-testable, no handlers
    GameObject* label = Widget("Label", 0, 0, 100, 20, slot);
    label->GetComponent<Image>()->raycastTarget = false;
    Record(slot);
    EXPECT_EQ(events->Raycast({450, 150}), icon);
    // (405, 105) is inside Label but outside Icon, whose corner is at (410, 110).
    EXPECT_EQ(events->Raycast({405, 105}), slot); // under the label, which is not hit-testable
    // The widget hit need not be the one that receives: Icon has no handlers, so its parent Slot
    // gets the whole sequence.
    Tap({450, 150});
    EXPECT_EQ(log, (Events{"select Slot", "down Slot", "up Slot", "click Slot"}));
}

TEST_F(EventSystemTest, SelectingAWidgetDeselectsThePreviousOne) {
    GameObject* a = Widget("A", 400, 100, 50, 50);
    GameObject* b = Widget("B", 500, 100, 50, 50);
    Record(a);
    Record(b);
    events->SetSelectedGameObject(a);
    events->SetSelectedGameObject(b);
    EXPECT_EQ(log, (Events{"select A", "deselect A", "select B"}));
    EXPECT_EQ(events->currentSelectedGameObject(), b);
    Tap({10, 10}); // pressing on nothing selectable clears the selection
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(log.back(), "deselect B");
}

namespace {
// Keeps the selection: when deselected it selects itself again, at once or a frame later.
struct StickySlot : Component, ISelectHandler, IDeselectHandler {
    bool nextFrame = false;
    // Carries the wish to reselect from OnDeselect over to Update.
    bool pending = false;
    int selects = 0;
    void OnSelect(BaseEventData&) override { ++selects; }
    void OnDeselect(BaseEventData&) override {
        // The immediate branch calls SetSelectedGameObject from inside the call that is
        // deselecting this widget, and that nested request must win over the outer one.
        if (nextFrame)
            pending = true;
        else
            EventSystem::current()->SetSelectedGameObject(&gameObject());
    }
    void Update() override {
        if (!pending) return;
        // Cleared before the call, so a deselection raised during it can set the flag again
        // without being lost.
        pending = false;
        EventSystem::current()->SetSelectedGameObject(&gameObject());
    }
};
} // namespace

TEST_F(EventSystemTest, ReselectingFromADeselectHandlerWorksAtOnceAndOneFrameLater) {
    for (bool nextFrame : {false, true}) {
        GameObject* slot = Widget("Sticky", 400, 100, 50, 50);
        auto* sticky = slot->AddComponent<StickySlot>();
        sticky->nextFrame = nextFrame;
        Frame();
        events->SetSelectedGameObject(slot);
        events->SetSelectedGameObject(buttonObject);
        Frame();
        EXPECT_EQ(events->currentSelectedGameObject(), slot) << "next frame " << nextFrame;
        // One select comes from the test and one from the widget taking the selection back.
        EXPECT_EQ(sticky->selects, 2);
        Object::Destroy(slot);
        Frame();
    }
}

namespace {
// A held control: pressed while the pointer is down on it.
struct HoldButton : Component, IPointerDownHandler, IPointerUpHandler {
    // Would stay true for good if the release went undelivered, which is what the test below looks
    // for.
    bool held = false;
    void OnPointerDown(PointerEventData&) override { held = true; }
    void OnPointerUp(PointerEventData&) override { held = false; }
};
} // namespace

TEST_F(EventSystemTest, WidgetHiddenOrDisabledWhilePressedStillGetsItsRelease) {
    GameObject* run = Widget("Run", 400, 100, 100, 100);
    auto* hold = run->AddComponent<HoldButton>();
    Press({450, 150});
    EXPECT_TRUE(hold->held);
    // The pointer is still down here. The hidden widget must get its up event within a frame,
    // without a Release from the test.
    run->SetActive(false);
    Frame();
    EXPECT_FALSE(hold->held);
    run->SetActive(true);
    Press({450, 150});
    // This time the object stays active and just the handler is disabled, which must end the hold
    // as well.
    hold->SetEnabled(false);
    Frame();
    EXPECT_FALSE(hold->held);
    Release({450, 150});
}

TEST_F(EventSystemTest, TouchesAreCountedAndDriveWidgetsLikeThePointer) {
    // Finger 3 lands on the button and finger 4 on empty space, so lifting finger 3 gives the one
    // click.
    input.BeginTouch(3, {150, 120});
    input.BeginTouch(4, {700, 500});
    Frame();
    EXPECT_EQ(events->touchCount(), 2);
    input.EndTouch(3);
    Frame();
    EXPECT_EQ(clicks, 1);
    input.EndTouch(4);
    Frame();
    // The second frame means the test does not claim that a touch leaves the count in the very
    // frame that handles its end.
    Frame();
    EXPECT_EQ(events->touchCount(), 0);
}

TEST_F(EventSystemTest, JoystickDragSetsTheMovementAxesWithinTheUnitRange) {
    GameObject* stick = Widget("Stick", 400, 100, 200, 200); // centre (500, 200), radius 100
    auto* joystick = stick->AddComponent<Joystick>();
    input.BeginTouch(1, {500, 200});
    Frame();
    input.MoveTouch(1, {550, 200});
    Frame();
    // The finger is 50 from the centre and the radius is 100.
    EXPECT_FLOAT_EQ(joystick->value().x, 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.5f);
    input.MoveTouch(1, {500, -400}); // far below: clamped to the unit circle
    Frame();
    // The offset from the centre is (0, -600), six radii long; cut to length 1 it becomes (0, -1).
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), -1.0f);
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 0.0f, 1e-6f);
    // GetAxis eases towards the raw value, so after one frame it lies somewhere between 0 and -1.
    float smoothed = input.GetAxis("Vertical");
    EXPECT_GE(smoothed, -1.0f);
    EXPECT_LT(smoothed, 0.0f);
    input.EndTouch(1);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(EventSystemTest, TouchAreaFeedsPerFrameDeltasThatReturnToZero) {
    GameObject* area = Widget("Look", 400, 0, 400, 600);
    area->AddComponent<TouchArea>()->sensitivity = 0.5f;
    Frame();
    input.BeginTouch(2, {600, 300});
    Frame();
    input.MoveTouch(2, {620, 290});
    Frame(); // past the drag threshold: the first drag step
    input.MoveTouch(2, {640, 300});
    Frame();
    // The step from (620, 290) to (640, 300) is (20, 10), halved by the sensitivity to (10, 5).
    // Measuring from where the touch began would give (20, 0).
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Touch X"), 10.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Touch Y"), 5.0f);
    Frame(); // finger still: no movement this frame
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Touch X"), 0.0f);
}

TEST_F(EventSystemTest, ButtonTintFollowsPressAndInteractability) {
    auto* image = buttonObject->GetComponent<Image>();
    button->targetGraphic = image;
    Press({150, 120});
    EXPECT_EQ(image->color, button->colors.pressed);
    Release({150, 120});
    EXPECT_NE(image->color, button->colors.pressed);
    buttonObject->AddComponent<CanvasGroup>()->interactable = false;
    // The tint is asked for directly, so the group's effect shows without running a frame first.
    EXPECT_EQ(button->CurrentTint(), button->colors.disabled);
    Press({150, 120});
    EXPECT_FALSE(button->isPressed());
    Release({150, 120});
}

// A still pointer is looked under a few times a second, not every frame; a
// press, a move or a scroll looks at once.
TEST_F(EventSystemTest, AStillPointerSeesAWidgetThatCameUnderItWithinTheRestingInterval) {
    MoveTo({150, 120});
    // The id -1 stands for the pointer that MoveTo drives, while touches go by their own finger
    // ids.
    ASSERT_EQ(events->pointer(-1)->pointerCurrentRaycast.Get(), buttonObject);
    GameObject* cover = Widget("Cover", 0, 0, 800, 600);
    Frame();
    EXPECT_EQ(events->pointer(-1)->pointerCurrentRaycast.Get(), buttonObject) << "at rest, not looked again yet";
    // Together with the frame above, seven frames at rest have to outlast the interval.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(events->pointer(-1)->pointerCurrentRaycast.Get(), cover) << "within the resting interval";

    cover->SetActive(false);
    // The last look found the cover, which is now hidden; a press relying on that result would
    // miss the button.
    Tap({150, 120}); // the press looks at once, before the interval is up
    EXPECT_EQ(clicks, 1);
    cover->SetActive(true);
    MoveTo({151, 120});
    EXPECT_EQ(events->pointer(-1)->pointerCurrentRaycast.Get(), cover) << "a move looks at once";
}
