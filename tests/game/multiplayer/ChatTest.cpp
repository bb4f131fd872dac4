// The chat feed in a one-player room: the cut, the seven visible lines, the
// rate of one sender and player markup; and the floating name label's rules.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditing.h"
#include "engine/view/Camera.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/NickLabel.h"
#include "tests/game/multiplayer/RoomFixture.h"

using namespace Engine;

namespace Emberwild::MultiplayerTest {
namespace {

class Chat : public RoomFixture {
protected:
    // The nickname is set before the room is created, and the short wait lets the offline join
    // finish before the chat exists. Its 25 letters use much of the space in a line, which the cut
    // test relies on.
    Chat() {
        client().SetNickname(std::string(25, 'N'));
        client().SetOfflineMode(true);
        client().CreateRoom("solo", {});
        Seconds(0.1);
        GameObject* object = GameObject::Create("Chat");
        chat = object->AddComponent<ChatManager>();
        chat->notificationsRect = GameObject::Create("Feed", &object->transform())->AddComponent<RectTransform>();
        GameObject* line = GameObject::Create("Line", &object->transform());
        line->AddComponent<Text>();
        // The template stays inactive so that it is not drawn as a line itself.
        line->SetActive(false);
        chat->lineTemplate = line;
        GameObject* field = GameObject::Create("ChatField", &object->transform());
        chat->chatInput = field->AddComponent<InputField>();
        // The history is static and outlives a test, so its length is noted here and NewHistory
        // returns what was added since.
        history = ChatManager::History().size();
    }
    // Works as long as the history grows at its end; if old lines were dropped, the stored offset
    // would point too far.
    std::vector<std::string> NewHistory() const {
        const auto& all = ChatManager::History();
        return {all.begin() + static_cast<std::ptrdiff_t>(history), all.end()};
    }
    // Puts the text in the field first because sending reads it from there, the same path a typed
    // message takes.
    void Say(const std::string& text) {
        chat->chatInput->SetTextWithoutNotify(text);
        chat->SendMessageToAll();
    }

    ChatManager* chat = nullptr;
    std::size_t history = 0;
};

TEST_F(Chat, ALongMessageUnderALongNameIsCutToSixtyFourCharactersWithTheName) {
    ASSERT_TRUE(client().InRoom());
    Say(std::string(80, 'a'));
    ASSERT_EQ(NewHistory().size(), 1u);
    const std::string line = NewHistory()[0];
    const std::string prefix = "<color=#57D957>" + std::string(25, 'N') + ":</color> ";
    // The colour tags count too. The opening tag is 15 characters, the name 25 and the colon,
    // closing tag and space 10, so 50 are used and 14 letters remain. The three dots come on top,
    // which makes 67.
    EXPECT_EQ(line, prefix + std::string(64 - prefix.size(), 'a') + "...");
    EXPECT_EQ(TextEditing::CodePointCount(line), 67);
    EXPECT_TRUE(chat->chatInput->text().empty());
    Say(""); // an empty field sends nothing
    EXPECT_EQ(NewHistory().size(), 1u);
}

TEST_F(Chat, TheEighthLinePushesOutTheOldestAndLinesLeaveAfterThreeSeconds) {
    // Calls DisplayMessage directly, so the limit of four lines a second for a sender does not
    // hold back the eight.
    for (int i = 1; i <= 8; ++i) chat->DisplayMessage("line " + std::to_string(i), "", "", "", true);
    std::vector<std::string> expected;
    for (int i = 2; i <= 8; ++i) expected.push_back("line " + std::to_string(i));
    EXPECT_EQ(chat->VisibleLines(), expected) << "eight lines in one frame";
    Seconds(0.1);
    EXPECT_EQ(chat->VisibleLines(), expected);
    EXPECT_EQ(NewHistory().size(), 8u) << "the history keeps every line";
    // Together with the earlier 0.1 s the lines are now 3.1 s old, and as they arrived at the same
    // moment they all go.
    Seconds(3.0);
    EXPECT_TRUE(chat->VisibleLines().empty());
}

TEST_F(Chat, OneSenderGetsFourLinesASecondAndTypedMarkupColoursNothing) {
    client().SetNickname("Ash");
    // Five sends without a frame between them: numbers 0 to 3 pass and number 4 is dropped.
    for (int i = 0; i < 5; ++i) Say("<color=red>spam</color> " + std::to_string(i));
    const auto lines = NewHistory();
    ASSERT_EQ(lines.size(), 4u);
    // The tags round the name are added by the chat and stay. In typed text each "<" becomes a
    // similar quote sign, which is enough to stop it being read as a tag, so ">" can remain.
    EXPECT_EQ(lines[0], "<color=#57D957>Ash:</color> \u2039color=red>spam\u2039/color> 0");
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[ChatManager] - DisplayMessageRPC from actor 1 dropped: more than 4 lines a second"));
    Seconds(1.1);
    Say("later");
    // Four lines plus the new one. The dropped line is lost and does not turn up once the second
    // has passed.
    EXPECT_EQ(NewHistory().size(), 5u);
}

struct LabelCase {
    const char* name;
    // Measured from the camera: x to its right and z ahead. The test does not use y.
    Vector3 character;
    bool shown;
};

class NickLabelRules : public RoomFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(NickLabelRules, HidesFarOrBehindAndFacesTheCameraOtherwise) {
    GameObject* eye = GameObject::Create("Eye");
    eye->AddComponent<Camera>();
    // The camera is turned so that a label left at its default rotation would fail the comparison.
    // Positions are built from the camera's own axes, so the cases hold for this angle.
    eye->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    GameObject* body = GameObject::Create("Body");
    const Vector3 forward = eye->transform().forward();
    const Vector3 right = eye->transform().right();
    body->transform().SetPosition(forward * GetParam().character.z + right * GetParam().character.x);
    NickLabel* label = body->AddComponent<NickLabel>();
    label->character = &body->transform();
    GameObject* widget = GameObject::Create("Label");
    label->nickLabel = widget->AddComponent<RectTransform>();
    // Called directly, so the result does not depend on a frame or on the order of updates.
    label->Place();
    EXPECT_EQ(label->shown(), GetParam().shown);
    EXPECT_EQ(widget->activeSelf(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(label->rotation(), eye->transform().rotation());
    }
}

// The distance rule is tried at 16 and at 10. The last case is about 9.91 away and some 87 degrees
// to the side, yet still 0.5 in front, so it is shown: what hides a label is being behind the
// camera, not being far off its centre.
INSTANTIATE_TEST_SUITE_P(Cases, NickLabelRules,
                         ::testing::Values(LabelCase{"SixteenAhead", {0, 0, 16}, false},
                                           LabelCase{"StraightBehind", {0, 0, -5}, false},
                                           LabelCase{"TenAhead", {0, 0, 10}, true},
                                           LabelCase{"BesideJustInView", {9.9f, 0, 0.5f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Emberwild::MultiplayerTest
