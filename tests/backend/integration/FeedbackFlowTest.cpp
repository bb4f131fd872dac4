/*
 * Sends feedback through server functions and checks who may list, resolve and delete it, and that
 * text comes back unchanged. A function can refuse in two ways: getFeedback puts the refusal in
 * its result, while resolveFeedback and deleteFeedback set the error. Moderator rights come from
 * the read-only value isModerator, which the tests set with the admin tool.
 */
#include "tests/backend/integration/ServiceFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

class FeedbackFlowTest : public ServiceFixture {
protected:
    // Waits for the call and marks the test failed if no result arrives, then returns an empty
    // result so that the test can go on. A refusal by the function itself is still a value here,
    // so callers check its error field.
    static ExecuteFunctionResult Execute(BackendClient& client, const std::string& name, const json& parameter) {
        const auto outcome = Await<ExecuteFunctionResult>(
            client, [&](auto ok, auto fail) { client.ExecuteFunction(name, parameter, ok, fail); });
        EXPECT_TRUE(outcome.value) << (outcome.error ? outcome.error->report : "");
        return outcome.value.value_or(ExecuteFunctionResult{});
    }
};

TEST_F(FeedbackFlowTest, FeedbackIsListedOnlyToAModerator) {
    std::string playerId;
    std::string moderatorId;
    auto player = LoggedInClient("player-device", &playerId);
    auto moderator = LoggedInClient("moderator-device", &moderatorId);
    // The flag is set after the moderator logged in, so it has to take effect without a new login.
    ASSERT_EQ(Admin({"set-read-only-data", moderatorId, "isModerator", "true"}).exitCode, 0);

    const json sentFields = {{"category", "bug"},   {"message", "The door is stuck"},
                             {"version", "1.0.3"},  {"platform", "Android"},
                             {"device", "Pixel 7"}, {"nickname", "Sam"}};
    const auto sent = Execute(*player, "submitFeedback", sentFields);
    EXPECT_FALSE(sent.error);

    const auto refused = Execute(*player, "getFeedback", nullptr);
    EXPECT_FALSE(refused.error) << "a refusal the caller reads from the result";
    // The refused list is still an array, so a caller can loop over items before looking at error.
    EXPECT_EQ(refused.result, json({{"items", json::array()}, {"error", "not_authorized"}}));

    const auto listed = Execute(*moderator, "getFeedback", nullptr);
    ASSERT_EQ(listed.result["items"].size(), 1u);
    const json& item = listed.result["items"][0];
    EXPECT_EQ(listed.result["error"], "");
    EXPECT_EQ(item["playerId"], playerId);
    // Each field sent must come back under the same key; id, ts and playerId are added by the
    // service.
    for (const auto& [key, value] : sentFields.items()) EXPECT_EQ(item[key], value) << key;
    EXPECT_FALSE(item["ts"].get<std::string>().empty());
    const std::string id = item["id"];

    const auto resolveByPlayer = Execute(*player, "resolveFeedback", {{"id", id}});
    ASSERT_TRUE(resolveByPlayer.error);
    EXPECT_EQ(resolveByPlayer.error->error, "not_authorized");
    // If this delete went through, the moderator's steps below would find no entry.
    EXPECT_TRUE(Execute(*player, "deleteFeedback", {{"id", id}}).error);

    EXPECT_FALSE(Execute(*moderator, "resolveFeedback", {{"id", id}}).error);
    EXPECT_EQ(Execute(*moderator, "getFeedback", nullptr).result["items"][0]["resolved"], true);
    // The admin tool has to list the entry before the delete that follows removes it.
    EXPECT_NE(Admin({"list-feedback"}).out.find(id + "\t"), std::string::npos);
    EXPECT_FALSE(Execute(*moderator, "deleteFeedback", {{"id", id}}).error);
    EXPECT_TRUE(Execute(*moderator, "getFeedback", nullptr).result["items"].empty());
}

TEST_F(FeedbackFlowTest, HostileTextIsStoredAndReturnedAsTyped) {
    std::string moderatorId;
    auto moderator = LoggedInClient("moderator-device", &moderatorId);
    ASSERT_EQ(Admin({"set-read-only-data", moderatorId, "isModerator", "true"}).exitCode, 0);
    const std::string name = R"(x'; DROP TABLE players;--)"; // 25 characters
    // The doubled backslash sends a backslash and an n, not a line break, and the three hex bytes
    // are one check mark in UTF-8.
    const std::string message = "Robert'); DELETE FROM feedback; -- \"quoted\" ; SELECT * FROM sessions; <b>bold</b> "
                                "\\n \xE2\x9C\x93 '' OR 1=1";

    const auto stored =
        Await<std::string>(*moderator, [&](auto ok, auto fail) { moderator->UpdateDisplayName(name, ok, fail); });
    EXPECT_EQ(stored.value, name);
    Execute(*moderator, "submitFeedback", {{"category", "general"}, {"message", message}, {"nickname", name}});
    // A second entry makes the count meaningful: were the DELETE in the first message run, fewer
    // than two would be left.
    Execute(*moderator, "submitFeedback", {{"category", "general"}, {"message", "second entry"}});

    const auto listed = Execute(*moderator, "getFeedback", nullptr);
    ASSERT_EQ(listed.result["items"].size(), 2u) << "no entry was deleted by the text";
    EXPECT_EQ(listed.result["items"][0]["message"], message);
    EXPECT_EQ(listed.result["items"][0]["nickname"], name);
    // Creation is off, so this login works only if the player's record survived the DROP TABLE in
    // the name.
    const auto login = Await<LoginResult>(
        *moderator, [&](auto ok, auto fail) { moderator->LoginWithCustomId("moderator-device", false, ok, fail); });
    EXPECT_EQ(login.value->displayName, name);
}

} // namespace
} // namespace Backend::Testing
