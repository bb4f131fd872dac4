/*
 * Checks when a window opens, how its closing is spread over time and which sounds go with it.
 * Tests change the inventory state and watch the window follow. IsOpen changes at once, while the
 * content stays active for a delay after closing, so the tests look at both and step the clock to
 * either side of that delay.
 */
#include "game/items/gui/Window.h"

#include "tests/game/items/gui/ScreenFixture.h"

namespace Emberwild::Testing {
namespace {

class WindowTest : public ScreenTest {
protected:
    // A panel with one child, as the screens build them.
    GUISystem::Window* MakeWindow(GUISystem::OpenTrigger trigger, InventoryState state = InventoryState::Normal) {
        Engine::GameObject* panel = Engine::GameObject::Create("Loot Window", &screen.Root->transform());
        panel->AddComponent<Engine::RectTransform>();
        Engine::GameObject::Create("Content", &panel->transform())->AddComponent<Engine::RectTransform>();
        auto* window = panel->AddComponent<GUISystem::Window>();
        // The trigger and state are set before the frame below, in which the window runs for the
        // first time and closes itself.
        window->m_OpenTrigger = trigger;
        window->m_StateTrigger = state;
        window->m_CanvasGroup = panel->AddComponent<Engine::CanvasGroup>();
        Frame();
        return window;
    }
    // A window that has no content yet counts as hidden. The canvas group is read without a check,
    // so it must be assigned first.
    static bool Shown(const GUISystem::Window& w) {
        return w.content && w.content->activeSelf() && w.m_CanvasGroup->blocksRaycasts && w.m_CanvasGroup->interactable;
    }
};

TEST_F(WindowTest, AStateWindowOpensOnlyInItsStateAndClosesHalfASecondAfterTheInventory) {
    GUISystem::Window* loot = MakeWindow(GUISystem::OpenTrigger::SpecificState, InventoryState::Loot);
    EXPECT_FALSE(loot->IsOpen);
    EXPECT_FALSE(Shown(*loot)) << "closed instantly when it first runs";
    OpenInventory(InventoryState::Normal);
    EXPECT_FALSE(loot->IsOpen);
    OpenInventory(InventoryState::Loot);
    EXPECT_TRUE(loot->IsOpen);
    EXPECT_TRUE(Shown(*loot));

    CloseInventory();
    EXPECT_FALSE(loot->IsOpen);
    // Closing already took one frame of about 0.017 s, so this reaches about 0.467 s, just short
    // of the half second. The next step goes to about 0.567 s, just past it.
    loop.StepSeconds(0.45);
    EXPECT_TRUE(Shown(*loot)) << "still drawn while it hides";
    loop.StepSeconds(0.1);
    EXPECT_FALSE(Shown(*loot));
}

TEST_F(WindowTest, TheTriggersDecideWhichStatesOpenAWindow) {
    struct Case {
        GUISystem::OpenTrigger trigger;
        InventoryState state;
        bool opens;
    };
    using T = GUISystem::OpenTrigger;
    for (Case c :
         {Case{T::InventoryOpened, InventoryState::Normal, true},
          Case{T::InventoryOpened, InventoryState::Furnace, true},
          Case{T::SpecificState, InventoryState::Normal, false}, Case{T::SpecificState, InventoryState::Anvil, true},
          Case{T::Manual, InventoryState::Normal, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Each window gets Anvil as its state, even where the trigger ignores it: InventoryOpened
        // still opens for Furnace, and Manual stays shut.
        GUISystem::Window* window = MakeWindow(c.trigger, InventoryState::Anvil);
        OpenInventory(c.state);
        EXPECT_EQ(window->IsOpen, c.opens);
        // Closing and destroying leaves the next case with a closed inventory and no window from
        // this one.
        CloseInventory();
        Engine::Object::Destroy(&window->gameObject());
    }
}

TEST_F(WindowTest, OpeningAnOpenWindowRefreshesItAndAReopenStopsTheDelayedDisable) {
    GUISystem::Window& window = *screen.InventoryWindow;
    OpenInventory();
    ASSERT_TRUE(window.IsOpen);
    Engine::Animator& animator = *window.m_Animator;
    OpenInventory(InventoryState::Loot);
    EXPECT_TRUE(window.IsOpen);
    // The animator is advanced by hand so that it has entered the requested state before the name
    // is read.
    animator.Evaluate(0.01f);
    EXPECT_EQ(animator.GetCurrentStateInfo().name(), "Refresh");

    CloseInventory();
    loop.StepSeconds(0.2);
    // Reopens about 0.22 s after the close. The wait that follows runs to about 0.73 s, beyond the
    // half second, so a disable left over from the close would have shown by then.
    OpenInventory();
    loop.StepSeconds(0.5);
    EXPECT_TRUE(window.content->activeSelf()) << "the disable of the earlier close must not fire";
    EXPECT_FLOAT_EQ(animator.GetFloat("Hide Speed"), 1.3f);
}

TEST_F(WindowTest, TheScreenRootPlaysTheOpenAndCloseSounds) {
    OpenInventory();
    CloseInventory();
    std::vector<std::pair<std::string, float>> played;
    for (const auto& record : audio.playLog()) played.emplace_back(record.clip, record.volume);
    // Comparing the whole log also proves that building the screen made no sound and that each
    // change played one clip, in order.
    EXPECT_EQ(played,
              (std::vector<std::pair<std::string, float>>{{"Inventory Open", 0.6f}, {"Inventory Close", 0.6f}}));
}

} // namespace
} // namespace Emberwild::Testing
