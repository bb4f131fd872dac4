/*
 * Checks on-screen notices from push to removal. PushMessage adds a line with its own colour,
 * height and age; the line stays opaque for the delay, then loses alpha and finally disappears
 * together with its child object. The test pushes two notices half a second apart and steps the
 * loop to moments where they are in different phases.
 */
#include "game/core/MessageDisplayer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"

namespace Emberwild {
namespace {

// Follows the displayer's own order, oldest notice first.
std::vector<std::string> Texts(const MessageDisplayer& displayer) {
    std::vector<std::string> texts;
    for (const auto& line : displayer.Lines()) texts.push_back(line.Label.Text());
    return texts;
}

TEST(MessageDisplayer, NoticesShowInPushOrderAndFadeOnTheirOwnTimers) {
    Engine::HeadlessLoop loop;
    MessageDisplayerSettings settings;
    settings.BaseMessageColor = Engine::Color(1, 1, 0, 1);
    // With the fade of 1 / 2.0 = 0.5 s, a notice lives for 1.5 s in all.
    settings.FadeDelay = 1.0f;
    settings.FadeSpeed = 2.0f; // half a second to fade
    settings.MessageTemplate = Engine::GameObject::CreateTemplate("Notice");
    auto* displayer = Engine::GameObject::Create("Notices")->AddComponent<MessageDisplayer>(settings);
    EXPECT_EQ(MessageDisplayer::Instance(), displayer);

    // No colour is passed, so this line takes the base colour.
    displayer->PushMessage("Storage Box is used by another player!");
    loop.StepSeconds(0.5, 0.1);
    // The colour tags stay in the label's text as they were written.
    displayer->PushMessage("<color=yellow>Axe</color> has been dismantled", Engine::Color(1, 0, 0, 1), 16);
    EXPECT_EQ(Texts(*displayer), (std::vector<std::string>{"Storage Box is used by another player!",
                                                           "<color=yellow>Axe</color> has been dismantled"}));
    EXPECT_EQ(displayer->Lines().front().Color, Engine::Color(1, 1, 0, 1)) << "a clear colour means the base colour";
    EXPECT_EQ(displayer->Lines().back().Color, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(displayer->Lines().back().LineHeight, 16);
    EXPECT_EQ(displayer->transform().childCount(), 2);

    loop.StepSeconds(0.8, 0.1); // first: 1.3 s old, fading
    ASSERT_EQ(displayer->Lines().size(), 2u);
    EXPECT_LT(displayer->Lines().front().Color.a, 1.0f);
    // The second notice is 0.8 s old, still inside its delay of 1 s, so it has lost no alpha.
    EXPECT_FLOAT_EQ(displayer->Lines().back().Color.a, 1.0f);
    loop.StepSeconds(0.4, 0.1); // first gone at 1.5 s
    // At 1.2 s the second notice is fading but still listed.
    EXPECT_EQ(Texts(*displayer), (std::vector<std::string>{"<color=yellow>Axe</color> has been dismantled"}));
    loop.StepSeconds(1.0, 0.1);
    EXPECT_TRUE(displayer->Lines().empty());
    // The child objects must go along with the lines, or each notice would leave one behind.
    EXPECT_EQ(displayer->transform().childCount(), 0);
}

} // namespace
} // namespace Emberwild
