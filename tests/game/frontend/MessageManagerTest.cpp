// The message service as the game builds it: boxes stack newest on top, a
// close hits the newest open box (two closes in one frame hit two boxes),
// the rectangle hides with the last box, and the boxes outlive a scene load.
#include "game/core/MessageManager.h"

#include <gtest/gtest.h>

#include "content/menu/MessageService.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace Emberwild::FrontendTest {
namespace {

class MessageManagerTest : public ::testing::Test {
protected:
    MessageManagerTest() {
        Content::EnsureMessageService();
        manager = MessageManager::singleton();
        loop.Step();
    }

    std::vector<std::string> ShownTitles() {
        std::vector<std::string> titles;
        for (const MessageManager::Box& box : manager->Shown()) titles.push_back(box.title);
        return titles;
    }
    // The close button of the box at `index` (bottom to top) among the rectangle's live children.
    Button* CloseOf(std::size_t index) {
        std::vector<MessageTemplate*> boxes = manager->messageRect->GetComponentsInChildren<MessageTemplate>();
        return index < boxes.size() ? boxes[index]->closeButton.Get() : nullptr;
    }
    bool RectShown() const { return manager->messageRect->activeSelf(); }

    LogCapture log;
    HeadlessLoop loop;
    MessageManager* manager = nullptr;
};

TEST_F(MessageManagerTest, BoxesStackNewestOnTopAndEachCloseRemovesTheNewest) {
    EXPECT_FALSE(RectShown()) << "hidden while empty";
    MessageManager::Show("FIRST", "one");
    MessageManager::Show("SECOND", "two");
    loop.Step();
    EXPECT_TRUE(RectShown());
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"FIRST", "SECOND"}));
    EXPECT_EQ(manager->messageRect->transform().GetChild(1)->gameObject().GetComponent<MessageTemplate>()->title->text,
              "SECOND")
        << "the newest box is the last child, drawn on top";
    const auto position = [this](int child) {
        return manager->messageRect->transform()
            .GetChild(child)
            ->gameObject()
            .GetComponent<RectTransform>()
            ->layout.anchoredPosition;
    };
    EXPECT_EQ(position(1) - position(0), manager->stackOffset) << "a step apart, so the stack shows";
    EXPECT_NE(manager->stackOffset, Vector2::Zero());

    CloseOf(0)->onClick.Invoke(); // the bottom box's button closes the newest
    loop.Step();
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"FIRST"}));
    EXPECT_TRUE(RectShown());
    CloseOf(0)->onClick.Invoke();
    loop.Step();
    EXPECT_TRUE(ShownTitles().empty());
    EXPECT_FALSE(RectShown());
    ASSERT_GE(MessageManager::History().size(), 2u);
    EXPECT_EQ(MessageManager::History().back().text, "two");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[MessageManager] - SECOND: two"));
}

TEST_F(MessageManagerTest, TwoClosesInOneFrameCloseTwoBoxesAndAnExtraCloseDoesNothing) {
    for (const char* title : {"A", "B", "C"}) MessageManager::Show(title, "");
    loop.Step();
    manager->HideMessage();
    manager->HideMessage(); // the first box's object is still there until the frame ends
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"A"}));
    loop.Step();
    EXPECT_EQ(manager->messageRect->transform().childCount(), 1);
    manager->HideMessage();
    manager->HideMessage();
    loop.Step();
    EXPECT_TRUE(ShownTitles().empty());
    EXPECT_FALSE(RectShown());
}

TEST_F(MessageManagerTest, BoxesSurviveASceneLoad) {
    SceneManager::RegisterScene(5, [] { GameObject::Create("Scene object"); });
    MessageManager::Show("INFORMATION", "Server owner left the game");
    SceneManager::LoadScene(5);
    loop.Step(2);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"INFORMATION"}));
    CloseOf(0)->onClick.Invoke();
    loop.Step();
    EXPECT_TRUE(ShownTitles().empty());
}

} // namespace
} // namespace Emberwild::FrontendTest
