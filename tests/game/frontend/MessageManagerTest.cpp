// The message service as the game builds it: boxes stack newest on top, a
// close hits the newest open box (two closes in one frame hit two boxes),
// the rectangle hides with the last box, and the service outlives scenes.
#include "game/frontend/MessageManager.h"

#include <gtest/gtest.h>

#include "content/ui/MessageBoxes.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/MessageTemplate.h"

using namespace Engine;

namespace Emberwild::FrontendTest {
namespace {

class MessageManagerTest : public ::testing::Test {
protected:
    MessageManagerTest() {
        MessageManager::ClearHistory();
        service = Content::BuildMessageService();
        manager = service->GetComponent<MessageManager>();
        loop.Step();
    }

    std::vector<std::string> ShownTitles() {
        std::vector<std::string> titles;
        for (const MessageBox& box : MessageManager::Shown()) titles.push_back(box.title);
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
    GameObject* service = nullptr;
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

    CloseOf(0)->onClick.Invoke(); // the bottom box's button closes the newest
    loop.Step();
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"FIRST"}));
    EXPECT_TRUE(RectShown());
    CloseOf(0)->onClick.Invoke();
    loop.Step();
    EXPECT_TRUE(ShownTitles().empty());
    EXPECT_FALSE(RectShown());
    ASSERT_EQ(MessageManager::History().size(), 2u);
    EXPECT_EQ(MessageManager::History()[1].text, "two");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Message] - SECOND: two"));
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

TEST_F(MessageManagerTest, ASecondServiceGoesAwayAndBoxesSurviveASceneLoad) {
    Ref<GameObject> second = Content::BuildMessageService();
    loop.Step();
    EXPECT_FALSE(second) << "destroyed at once";
    EXPECT_EQ(MessageManager::singleton, manager);

    SceneManager::RegisterScene(5, [] { GameObject::Create("Scene object"); });
    MessageManager::Show("INFORMATION", "Server owner left the game");
    SceneManager::LoadScene(5);
    loop.Step(2);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"INFORMATION"}));
    CloseOf(0)->onClick.Invoke();
    loop.Step();
    EXPECT_TRUE(ShownTitles().empty());
}

TEST(MessageManagerWithoutService, ShowIsKeptInTheHistoryAndWarns) {
    LogCapture log;
    HeadlessLoop loop;
    MessageManager::ClearHistory();
    MessageManager::Show("ERROR", "Inventory is full!");
    EXPECT_TRUE(MessageManager::Shown().empty());
    EXPECT_EQ(MessageManager::History().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Message] - no message service; the box \"ERROR\" is not shown"));
}

} // namespace
} // namespace Emberwild::FrontendTest
