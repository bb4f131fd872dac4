// The feedback form's checks before anything is sent, the moderation rows'
// text and buttons, and the checked reading of the list the backend returns.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/ui/InputField.h"
#include "game/online/FeedbackManager.h"
#include "game/online/ModerationManager.h"

using namespace Engine;
using nlohmann::json;

namespace Emberwild::OnlineTest {
namespace {

// Parsing gives either a whole result or nothing plus a reason. The second item holds only an id,
// which shows that a missing key is allowed while a key of the wrong type is not.
TEST(GetFeedbackResult, ReadsEveryFieldAndRefusesWrongTypes) {
    std::string reason;
    const auto good = GetFeedbackResult::FromJson(
        json::parse(R"({"items":[{"id":"7","playerId":"P","nickname":"","category":"bug","message":"m",
                                  "version":"1.2","platform":"Android","device":"D","ts":"T","resolved":true},
                                 {"id":"8"}],"error":""})"),
        reason);
    ASSERT_TRUE(good) << reason;
    ASSERT_EQ(good->items.size(), 2u);
    EXPECT_EQ(good->items[0].platform, "Android");
    EXPECT_TRUE(good->items[0].resolved);
    EXPECT_FALSE(good->items[1].resolved) << "missing keys read as empty";
    // An error reported by the backend is still a well-formed answer: it parses, and the text is
    // carried in the result.
    EXPECT_EQ(GetFeedbackResult::FromJson(json::parse(R"({"items":[],"error":"not_authorized"})"), reason)->error,
              "not_authorized");
    // Each text has one wrong type, working inwards: the root, the list, an entry, an entry's id,
    // its resolved flag, and last the error beside the list.
    for (const char* bad : {R"([])", R"({"items":{}})", R"({"items":[1]})", R"({"items":[{"id":7}]})",
                            R"({"items":[{"resolved":"yes"}]})", R"({"error":false})"}) {
        // Cleared so that every case has to write a reason of its own and cannot pass on the one
        // before.
        reason.clear();
        EXPECT_FALSE(GetFeedbackResult::FromJson(json::parse(bad), reason)) << bad;
        EXPECT_FALSE(reason.empty()) << bad;
    }
}

class FeedbackRowTest : public ::testing::Test {
protected:
    // Wires a row by hand, with each part as a child object. The loop is a member, so its world
    // already exists when these objects are created.
    void SetUp() override {
        GameObject* object = GameObject::Create("Row");
        row = object->AddComponent<FeedbackRow>();
        row->info = GameObject::Create("Info", &object->transform())->AddComponent<Text>();
        row->meta = GameObject::Create("Meta", &object->transform())->AddComponent<Text>();
        row->resolveButton = GameObject::Create("Resolve", &object->transform())->AddComponent<Button>();
        row->deleteButton = GameObject::Create("Delete", &object->transform())->AddComponent<Button>();
        row->resolvedBadge = GameObject::Create("Badge", &object->transform());
    }
    HeadlessLoop loop;
    FeedbackRow* row = nullptr;
};

TEST_F(FeedbackRowTest, BindShowsTheEntryAsTypedAndRebindsItsButtons) {
    std::vector<std::string> calls;
    // Makes a handler that notes its label and the id of the entry it was given, so the list tells
    // which binding answered a click and for which entry.
    const auto record = [&calls](const char* what) {
        return [&calls, what](const FeedbackItem& item) { calls.push_back(std::string(what) + " " + item.id); };
    };
    FeedbackItem item{.id = "1",
                      .playerId = "PID",
                      .category = "idea",
                      .message = "<color=red>hi</color>",
                      .version = "1.0",
                      .platform = "Linux",
                      .ts = "2026-01-01"};
    // The first binding exists only to be replaced. If handlers piled up, the one click below
    // would leave "delete-old 1" as well as "delete 1".
    row->Bind(item, record("resolve-old"), record("delete-old"));
    item.resolved = true;
    item.nickname = "Nick";
    row->Bind(item, record("resolve"), record("delete"));
    EXPECT_EQ(row->info->text, "[idea] Nick\n<color=red>hi</color>");
    EXPECT_FALSE(row->info->richText) << "another player's markup is not interpreted";
    EXPECT_EQ(row->meta->text, "v1.0 | Linux | 2026-01-01");
    EXPECT_TRUE(row->resolvedBadge->activeSelf());
    // A resolved entry shows its badge and locks the button, so it cannot be resolved a second
    // time from the row.
    EXPECT_FALSE(row->resolveButton->interactable);
    row->deleteButton->onClick.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"delete 1"}) << "earlier handlers are dropped";

    item.nickname.clear();
    item.resolved = false;
    // One character over the limit: 1000 are kept and three dots are added.
    item.message = std::string(1001, 'x');
    // Empty handlers are accepted, and the same row must undo what the resolved entry left behind,
    // both the locked button and the badge.
    row->Bind(item, {}, {});
    EXPECT_EQ(row->info->text, "[idea] PID\n" + std::string(1000, 'x') + "...") << "the player id stands in";
    EXPECT_TRUE(row->resolveButton->interactable);
    EXPECT_FALSE(row->resolvedBadge->activeSelf());
    // Each of the three characters takes two bytes in UTF-8. The limit of 2 counts characters, so
    // four bytes are kept; counting bytes would keep only one character.
    EXPECT_EQ(FeedbackRow::Shorten("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...") << "cut between characters";
}

// Send checks the length before the connection: with no login in either case, the short text gets
// the length message and only the longer one gets as far as the connection.
TEST(FeedbackManager, ShortMessagesAndNoLoginAreRefusedBeforeSending) {
    HeadlessLoop loop;
    GameObject* panel = GameObject::Create("Form");
    auto* form = panel->AddComponent<FeedbackManager>();
    form->panel = panel;
    form->messageInput = GameObject::Create("Message", &panel->transform())->AddComponent<InputField>();
    form->statusText = GameObject::Create("Status", &panel->transform())->AddComponent<Text>();
    form->sendButton = GameObject::Create("Send", &panel->transform())->AddComponent<Button>();
    EXPECT_EQ(form->GetCategory(), "general") << "no drop-down";
    // Blanks at both ends do not count, so these 8 characters come down to 4 and are too few; the
    // 5 of "abcde" below are enough.
    form->messageInput->SetText("  abcd \t");
    form->Send();
    EXPECT_EQ(form->status(), "Please enter a longer message.");
    form->messageInput->SetText(" abcde ");
    form->Send();
    EXPECT_EQ(form->status(), "No connection. Please try again when online.");
    // A refusal must leave the form ready for another try, neither marked as sending nor with its
    // button locked.
    EXPECT_FALSE(form->sending());
    EXPECT_TRUE(form->sendButton->interactable);
    // Opening the form again clears the message left by the last attempt.
    form->Open();
    EXPECT_EQ(form->status(), "");
    EXPECT_TRUE(form->isOpen());
}

} // namespace
} // namespace Emberwild::OnlineTest
